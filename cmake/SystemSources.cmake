# Parts written for one system live in files named *_posix.cpp or
# *_windows.cpp beside the shared ones, behind the same header.
#   vantor_system_sources(<out-var> <folder>)
# sets <out-var> to the folder's .cpp files: the shared ones and those of
# the system being built for.
function(vantor_system_sources out folder)
  file(GLOB all CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    set(other "_posix\\.cpp$")
  else()
    set(other "_windows\\.cpp$")
  endif()
  list(FILTER all EXCLUDE REGEX "${other}")
  set(${out} ${all} PARENT_SCOPE)
endfunction()
