# Fails when a source of the program core or the virtual PC reaches past the
# platform interface: SDL or host headers anywhere; in the core also any
# header of the machine outside platform/api/, a path climbing out with "..",
# and its own file, console or environment access. Its lower layers (the
# drawing, the archive, the music, the tables, the machine's services) also
# include nothing of the menu, the reader or the program's top level, and
# the screens (the menu, the reader) nothing of the top level.
#   cmake -DROOT=<src dir> [-DCORE_DIRS=a;b] [-DMACHINE_DIRS=c] [-DLOWER_DIRS=d] [-DSCREEN_DIRS=e]
#         -P CheckCoreBoundary.cmake
if(NOT DEFINED CORE_DIRS)
  set(CORE_DIRS main archive display menu reader music data services smoke)
endif()
if(NOT DEFINED MACHINE_DIRS)
  set(MACHINE_DIRS platform)
endif()
if(NOT DEFINED LOWER_DIRS)
  set(LOWER_DIRS display archive music data services)
endif()
if(NOT DEFINED SCREEN_DIRS)
  set(SCREEN_DIRS menu reader)
endif()

set(everywhere_forbidden "#[ \t]*include[ \t]*[<\"](SDL2?/|SDL[_.]|host/)")
set(core_forbidden
  "#[ \t]*include[ \t]*<(fstream|cstdio|stdio\\.h|iostream|filesystem|unistd\\.h)>"
  "(^|[^A-Za-z_])(fopen|freopen|getenv|system|popen)[ \t]*\\("
  "std::(i|o)?fstream"
  "#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
# The machine's interface is all the core may include of platform/.
set(machine_include "#[ \t]*include[ \t]*[<\"]platform/")
set(machine_interface "#[ \t]*include[ \t]*\"platform/api/[A-Za-z0-9_]+\\.h\"")

set(upward "#[ \t]*include[ \t]*[<\"](menu|reader|main)/")
set(to_the_top "#[ \t]*include[ \t]*[<\"]main/")

set(violations "")
function(scan dirs patterns)
  foreach(dir IN LISTS dirs)
    if(dir STREQUAL "")
      continue()
    endif()
    file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" lines)
      set(n 0)
      foreach(line IN LISTS lines)
        math(EXPR n "${n} + 1")
        foreach(pattern IN LISTS patterns)
          if(line MATCHES "${pattern}")
            list(APPEND violations "${file}:${n}: ${line}")
          endif()
        endforeach()
        if(check_machine_includes AND line MATCHES "${machine_include}"
           AND NOT line MATCHES "${machine_interface}")
          list(APPEND violations "${file}:${n}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(check_machine_includes OFF)
scan("${CORE_DIRS};${MACHINE_DIRS}" "${everywhere_forbidden}")
set(found "${violations}")
set(violations "")
set(check_machine_includes ON)
scan("${CORE_DIRS}" "${core_forbidden}")
list(APPEND found ${violations})
set(violations "")
set(check_machine_includes OFF)
scan("${LOWER_DIRS}" "${upward}")
list(APPEND found ${violations})
set(violations "")
scan("${SCREEN_DIRS}" "${to_the_top}")
list(APPEND found ${violations})

if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "The program core and the virtual PC reach only the platform interface:\n  ${text}")
endif()
