# Building an issue into a ready magazine folder.
#
# vk_issue_build(NAME <target> MANIFEST <file> SEARCH <dir>... [DEPENDS <target or file>...]
#                [OUTPUT_DIR <dir>])
#   Runs `vkissue build` at build time: OUTPUT_DIR (default: the current binary
#   folder's <target>.issue) receives archive.bin and issue_data.cpp. <target>
#   becomes a static library of issue_data.cpp, which defines
#   vk::data::BuiltInIssue() (src/data/built_in_issue.h); its property
#   VK_ISSUE_ARCHIVE names the archive. Content is looked up in the SEARCH
#   folders in order; list generated content (its generator targets or files)
#   in DEPENDS. The manifest and every file it names are tracked: a change
#   rebuilds the issue.
#
# vk_issue_folder(NAME <target> PROGRAM_TARGET <executable target> OUTPUT_DIR <dir>
#                 [ISSUE <vk_issue_build target> | ARCHIVE <file>])
#   Appends the archive to the linked program and writes <dir>/VK#04.EXE,
#   executable: the folder the magazine runs in. <target> builds it (ALL); its
#   property VK_ISSUE_EXECUTABLE names the file.

set(VK_ISSUE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(vk_issue_build)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;MANIFEST;OUTPUT_DIR" "SEARCH;DEPENDS")
  if(NOT arg_NAME OR NOT arg_MANIFEST OR NOT arg_SEARCH)
    message(FATAL_ERROR "vk_issue_build needs NAME, MANIFEST and SEARCH")
  endif()
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.issue)
  endif()
  get_filename_component(manifest ${arg_MANIFEST} ABSOLUTE)
  set(search_args "")
  foreach(dir IN LISTS arg_SEARCH)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND search_args --search ${dir})
  endforeach()
  set(archive ${arg_OUTPUT_DIR}/archive.bin)
  set(source ${arg_OUTPUT_DIR}/issue_data.cpp)
  set(depfile ${arg_OUTPUT_DIR}/issue.d)
  add_custom_command(
    OUTPUT ${archive} ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUTPUT_DIR}
    COMMAND vkissue build --manifest ${manifest} ${search_args} --out ${arg_OUTPUT_DIR} --depfile ${depfile}
    DEPENDS vkissue ${manifest} ${arg_DEPENDS}
    DEPFILE ${depfile}
    COMMENT "Building the issue ${arg_NAME}"
    VERBATIM)
  add_library(${arg_NAME} STATIC ${source})
  target_link_libraries(${arg_NAME} PUBLIC vk_platform_api)
  set_target_properties(${arg_NAME} PROPERTIES VK_ISSUE_ARCHIVE ${archive})
endfunction()

function(vk_issue_folder)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;PROGRAM_TARGET;OUTPUT_DIR;ISSUE;ARCHIVE" "")
  if(NOT arg_NAME OR NOT arg_PROGRAM_TARGET OR NOT arg_OUTPUT_DIR)
    message(FATAL_ERROR "vk_issue_folder needs NAME, PROGRAM_TARGET and OUTPUT_DIR")
  endif()
  if(arg_ISSUE)
    get_target_property(arg_ARCHIVE ${arg_ISSUE} VK_ISSUE_ARCHIVE)
  endif()
  if(NOT arg_ARCHIVE)
    message(FATAL_ERROR "vk_issue_folder needs ISSUE or ARCHIVE")
  endif()
  set(executable "${arg_OUTPUT_DIR}/VK#04.EXE")
  # A build rule may not name a file with '#' in it: the target runs on every
  # build and replaces the executable only when it has changed.
  add_custom_target(${arg_NAME} ALL
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${arg_PROGRAM_TARGET}> -DARCHIVE=${arg_ARCHIVE}
            -DOUTPUT=${executable} -P ${VK_ISSUE_CMAKE_DIR}/AppendArchive.cmake
    DEPENDS ${arg_ARCHIVE} ${VK_ISSUE_CMAKE_DIR}/AppendArchive.cmake
    COMMENT "Making ${executable}"
    VERBATIM)
  add_dependencies(${arg_NAME} ${arg_PROGRAM_TARGET})
  set_target_properties(${arg_NAME} PROPERTIES VK_ISSUE_EXECUTABLE ${executable})
endfunction()
