# The fence between layers. A layer's files include other folders of src/
# as "folder/file.h"; a layer may include its own folder and the folders of
# the layers it links, directly or through what they pass on. An include
# that crosses to any other folder, or climbs out with "..", stops the
# build, as an SDL header outside the backends does.
#
#   vantor_fence_layers()   once, after every layer is defined

# Remembers which folder of src/ a layer's files live in.
function(vantor_layer_folder target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY VANTOR_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VANTOR_LAYERS ${target})
endfunction()

# The layers a target may use: what it links, and what those pass on.
function(_vantor_layer_reach target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
  set(reach "")
  set(queue "")
  foreach(l IN LISTS links passed)
    if(l AND TARGET ${l})
      list(APPEND queue ${l})
    endif()
  endforeach()
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST reach)
      continue()
    endif()
    list(APPEND reach ${t})
    get_target_property(next ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS next)
      if(l AND TARGET ${l})
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

function(vantor_fence_layers)
  get_property(layers GLOBAL PROPERTY VANTOR_LAYERS)
  set(data "# Written by cmake/LayerFence.cmake: each layer folder and the folders it may include.\n")
  set(folders "")
  set(sources "")
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} VANTOR_LAYER_FOLDER)
    _vantor_layer_reach(${layer} reach)
    set(allowed ${folder})
    foreach(t IN LISTS reach)
      get_target_property(f ${t} VANTOR_LAYER_FOLDER)
      if(f)
        list(APPEND allowed ${f})
      endif()
    endforeach()
    # Two layers may share a folder (the asset table and the embedded files).
    if(folder IN_LIST folders)
      string(APPEND data "list(APPEND FENCE_ALLOWED_${folder} ${allowed})\n")
    else()
      list(APPEND folders ${folder})
      string(APPEND data "set(FENCE_ALLOWED_${folder} ${allowed})\n")
      file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
      list(APPEND sources ${files})
    endif()
  endforeach()
  string(APPEND data "set(FENCE_FOLDERS ${folders})\n")
  set(data_file ${PROJECT_BINARY_DIR}/layer_fence_data.cmake)
  file(CONFIGURE OUTPUT ${data_file} CONTENT "${data}")

  set(stamp ${PROJECT_BINARY_DIR}/layer_fence.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFENCE_DATA=${data_file} -DFENCE_SRC=${PROJECT_SOURCE_DIR}/src
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerFence.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${data_file} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerFence.cmake
    COMMENT "Checking that each layer includes only what it links"
    VERBATIM)
  add_custom_target(layer_fence DEPENDS ${stamp})
  # Before anything compiles, so a bad include is the first thing reported.
  foreach(layer IN LISTS layers)
    add_dependencies(${layer} layer_fence)
  endforeach()
endfunction()
