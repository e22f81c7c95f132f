# Every layer is a static library of one folder, reaching src/ by
# "folder/file.h" include paths; cmake/LayerFence.cmake keeps those to the
# folders of what the layer links.
#   vantor_layer(<name> [NO_SDL] SOURCES <file>...)
# NO_SDL puts cmake/sdl_guard first on the layer's own include path, so that
# including an SDL header from it stops the build with a message.
function(vantor_layer name)
  cmake_parse_arguments(ARG "NO_SDL" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  vantor_layer_folder(${name})
  if(ARG_NO_SDL)
    vantor_forbid_sdl(${name})
  endif()
endfunction()

function(vantor_forbid_sdl target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sdl_guard)
endfunction()
