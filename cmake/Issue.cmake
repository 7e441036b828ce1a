# Building an issue into a ready magazine folder, the way anyone makes one:
# `vkissue build` writes the issue into a copy of the program image.
#
# vk_issue_build(NAME <target> MANIFEST <file> SEARCH <dir>... OUTPUT_DIR <dir>
#                [DEPENDS <target or file>...])
#   <target> (ALL) writes <dir>/VK#04.EXE: the program image of target vk04
#   with the issue in it. Content is looked up in the SEARCH folders in
#   order; list generated content (its generator targets or files) in
#   DEPENDS. The manifest, every file it names and the program image are
#   tracked: a change rebuilds the issue. Its property VK_ISSUE_EXECUTABLE
#   names the file.

function(vk_issue_build)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;MANIFEST;OUTPUT_DIR" "SEARCH;DEPENDS")
  if(NOT arg_NAME OR NOT arg_MANIFEST OR NOT arg_SEARCH OR NOT arg_OUTPUT_DIR)
    message(FATAL_ERROR "vk_issue_build needs NAME, MANIFEST, SEARCH and OUTPUT_DIR")
  endif()
  get_filename_component(manifest ${arg_MANIFEST} ABSOLUTE)
  set(search_args "")
  foreach(dir IN LISTS arg_SEARCH)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND search_args --search ${dir})
  endforeach()
  # A build rule may not name a file with '#' in it: the rule's output is a
  # stamp beside the build's own files, which vkissue writes with its depfile.
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND vkissue build --manifest ${manifest} ${search_args} --out ${arg_OUTPUT_DIR}
            --program $<TARGET_FILE:vk04> --stamp ${stamp}
    DEPENDS vkissue vk04 ${manifest} ${arg_DEPENDS}
    DEPFILE ${stamp}.d
    COMMENT "Building the issue ${arg_NAME} into ${arg_OUTPUT_DIR}"
    VERBATIM)
  add_custom_target(${arg_NAME} ALL DEPENDS ${stamp})
  set_target_properties(${arg_NAME} PROPERTIES VK_ISSUE_EXECUTABLE "${arg_OUTPUT_DIR}/VK#04.EXE")
endfunction()
