# vk_add_subdirectories(dir...): adds each listed folder that has a
# CMakeLists.txt, so the layout can be laid out ahead of its contents.
function(vk_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
