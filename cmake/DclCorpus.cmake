# vk_dcl_corpus_library(): the codec's generated test corpus as a library, for
# the tests, the benchmark and the fuzz seeds, whichever of them is built.
function(vk_dcl_corpus_library)
  if(NOT TARGET vk_dcl_corpus)
    add_library(vk_dcl_corpus STATIC ${PROJECT_SOURCE_DIR}/tests/dcl/corpus.cpp)
    target_include_directories(vk_dcl_corpus PUBLIC ${PROJECT_SOURCE_DIR}/tests/dcl)
    vk_warnings(vk_dcl_corpus)
  endif()
endfunction()

# vk_dcl_storm_library(): libstorm's explode and implode behind a small C++
# interface, for the differential tests and the benchmark.
function(vk_dcl_storm_library)
  if(NOT TARGET vk_dcl_storm)
    find_library(VK_STORM_LIBRARY storm REQUIRED)
    add_library(vk_dcl_storm STATIC ${PROJECT_SOURCE_DIR}/tests/dcl/storm_peer.cpp)
    target_include_directories(vk_dcl_storm PUBLIC ${PROJECT_SOURCE_DIR}/tests/dcl)
    target_link_libraries(vk_dcl_storm PUBLIC vk_dcl ${VK_STORM_LIBRARY})
    vk_warnings(vk_dcl_storm)
  endif()
endfunction()
