# kit_layer_root(<target> <PUBLIC|INTERFACE> <folder>...)
# Gives <target> an include root of its own in the build tree in which only <folder>s (paths
# below the current source folder) appear, as links under their own names: "core/x.h" is found
# there, while a header of a layer the target does not link is not. Together with linking only
# the layers below, this makes an include that runs up a layer fail to compile.
function(kit_layer_root target scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder IN LISTS ARGN)
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# kit_layer_headers(<target> <folder>)
# Compiles each header of <folder> that has no source file of its own (<name>.cpp beside it,
# which includes its header first) alone, with <target>'s include roots: a header that
# includes a layer above fails here, even where a window that includes it would see that
# layer.
function(kit_layer_headers target folder)
  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${folder} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  set(sources)
  foreach(header IN LISTS headers)
    cmake_path(GET header STEM stem)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${stem}.cpp)
      continue()
    endif()
    set(source ${CMAKE_BINARY_DIR}/layers/${target}_headers/${stem}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${folder}/${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  if(sources)
    add_library(${target}_headers OBJECT ${sources})
    target_link_libraries(${target}_headers PRIVATE ${target})
  endif()
endfunction()
