# The magazine's executable: the linked program with the issue's archive
# appended, written under a temporary name and renamed when complete; an
# unchanged executable is left as it is.
#   cmake -DPROGRAM=<file> -DARCHIVE=<file> -DOUTPUT=<file> -P AppendArchive.cmake
foreach(var PROGRAM ARCHIVE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AppendArchive.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(temporary "${OUTPUT}.tmp")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat "${PROGRAM}" "${ARCHIVE}"
  OUTPUT_FILE "${temporary}" RESULT_VARIABLE result)
file(SIZE "${PROGRAM}" programBytes)
file(SIZE "${ARCHIVE}" archiveBytes)
file(SIZE "${temporary}" outputBytes)
math(EXPR expectedBytes "${programBytes} + ${archiveBytes}")
if(NOT result EQUAL 0 OR NOT outputBytes EQUAL expectedBytes)
  file(REMOVE "${temporary}")
  message(FATAL_ERROR "Cannot write ${OUTPUT} (${outputBytes} of ${expectedBytes} bytes)")
endif()
if(EXISTS "${OUTPUT}")
  file(SHA256 "${OUTPUT}" oldHash)
  file(SHA256 "${temporary}" newHash)
  if(oldHash STREQUAL newHash)
    file(REMOVE "${temporary}")
    return()
  endif()
endif()
file(CHMOD "${temporary}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
file(RENAME "${temporary}" "${OUTPUT}")
