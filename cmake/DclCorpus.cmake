# vk_dcl_corpus_library(): the codec's generated test corpus as a library, for
# the tests, the benchmark and the fuzz seeds, whichever of them is built.
function(vk_dcl_corpus_library)
  if(NOT TARGET vk_dcl_corpus)
    add_library(vk_dcl_corpus STATIC ${PROJECT_SOURCE_DIR}/tests/dcl/corpus.cpp)
    target_include_directories(vk_dcl_corpus PUBLIC ${PROJECT_SOURCE_DIR}/tests/dcl)
    vk_warnings(vk_dcl_corpus)
  endif()
endfunction()
