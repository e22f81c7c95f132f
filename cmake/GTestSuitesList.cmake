cmake_policy(VERSION 3.25)
# Run after a test program is built: asks it for its suites and writes one
# add_test per suite into OUTPUT. EMULATOR runs a program built for another
# system (Wine for Windows).
execute_process(COMMAND ${EMULATOR} "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(emulator "")
if(EMULATOR)
  set(emulator "[==[${EMULATOR}]==] ")
endif()
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, perhaps
  # followed by a comment naming the type parameter.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(labels "${PROGRAM}")
    string(REGEX REPLACE "^[^/]*/" "" bare "${suite}")
    if(bare IN_LIST SLOW)
      list(APPEND labels slow)
    endif()
    string(APPEND script
      "add_test([=[${suite}]=] ${emulator}[==[${EXECUTABLE}]==] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
      "TIMEOUT 600 LABELS \"${labels}\")\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
