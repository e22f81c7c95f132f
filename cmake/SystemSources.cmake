# Parts written for one system live in files named *_posix.cpp,
# *_windows.cpp or *_web.cpp beside the shared ones, behind the same header.
#   vantor_system_sources(<out-var> <folder>)
# sets <out-var> to the folder's .cpp files: the shared ones and those of
# the system being built for. A browser is a POSIX system with parts of its
# own: there <name>_web.cpp takes the place of <name>_posix.cpp, or of
# <name>.cpp where the part has no POSIX file.
function(vantor_system_sources out folder)
  file(GLOB all CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    list(FILTER all EXCLUDE REGEX "_(posix|web)\\.cpp$")
  elseif(EMSCRIPTEN)
    list(FILTER all EXCLUDE REGEX "_windows\\.cpp$")
    set(web ${all})
    list(FILTER web INCLUDE REGEX "_web\\.cpp$")
    foreach(file IN LISTS web)
      string(REGEX REPLACE "_web\\.cpp$" "" stem "${file}")
      if("${stem}_posix.cpp" IN_LIST all)
        list(REMOVE_ITEM all "${stem}_posix.cpp")
      else()
        list(REMOVE_ITEM all "${stem}.cpp")
      endif()
    endforeach()
  else()
    list(FILTER all EXCLUDE REGEX "_(windows|web)\\.cpp$")
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
