# Reads every file of every layer folder and fails on an include that
# crosses to a folder the layer does not link, or climbs with "..".
#   cmake -DFENCE_DATA=<data file> -DFENCE_SRC=<src folder> -P CheckLayerFence.cmake
cmake_minimum_required(VERSION 3.25)
include(${FENCE_DATA})

set(errors "")
foreach(folder IN LISTS FENCE_FOLDERS)
  set(allowed ${FENCE_ALLOWED_${folder}})
  list(REMOVE_DUPLICATES allowed)
  list(SORT allowed)
  list(JOIN allowed ", " allowed_text)
  file(GLOB files ${FENCE_SRC}/${folder}/*.h ${FENCE_SRC}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown ${FENCE_SRC} ${f})
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" target "${line}")
      if(target MATCHES "(^|/)\\.\\.(/|$)")
        string(APPEND errors "src/${shown}: \"${target}\" climbs out of its folder; name it from src/\n")
        continue()
      endif()
      get_filename_component(dir ${target} DIRECTORY)
      if(dir STREQUAL "")
        continue() # beside the including file, in its own folder
      endif()
      if(NOT dir IN_LIST allowed)
        string(APPEND errors "src/${shown}: \"${target}\" is outside what ${folder} links (${allowed_text})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  # Unwrapped, one include a line, so each reads as file: reason.
  message("${errors}")
  message(FATAL_ERROR "A layer includes what it does not link (listed above).")
endif()
