# The web build's libraries and build-time tools (emcmake, scripts/build-web.sh).
#   VK_LIBXMP_SOURCE  Debian's libxmp source, unpacked (scripts/install-deps.sh web)
#   VK_NATIVE_BUILD   a native build tree of this project: its fontgen runs here
set(VK_LIBXMP_SOURCE "" CACHE PATH "Debian's libxmp source, unpacked")
set(VK_NATIVE_BUILD "" CACHE PATH "A native build tree whose fontgen the web build runs")
if(NOT EXISTS "${VK_LIBXMP_SOURCE}/configure")
  message(FATAL_ERROR "VK_LIBXMP_SOURCE names no libxmp source (scripts/install-deps.sh web fetches it)")
endif()
if(NOT EXISTS "${VK_NATIVE_BUILD}/tools/fontgen/fontgen")
  message(FATAL_ERROR "VK_NATIVE_BUILD has no tools/fontgen/fontgen: build the native tree's fontgen first")
endif()

# libxmp by emcc, made once per build tree while configuring: its own
# configure and make, in a copy, since they write into the source folder.
set(xmp_prefix ${CMAKE_BINARY_DIR}/libxmp)
if(NOT EXISTS ${xmp_prefix}/lib/libxmp.a)
  set(xmp_work ${CMAKE_BINARY_DIR}/libxmp-build)
  file(REMOVE_RECURSE ${xmp_work})
  file(COPY ${VK_LIBXMP_SOURCE}/ DESTINATION ${xmp_work})
  message(STATUS "Building libxmp with emcc from ${VK_LIBXMP_SOURCE}")
  execute_process(
    COMMAND emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static
            --prefix=${xmp_prefix} CFLAGS=-O2
    WORKING_DIRECTORY ${xmp_work} OUTPUT_FILE configure.log ERROR_FILE configure.log
    RESULT_VARIABLE configured)
  if(configured EQUAL 0)
    execute_process(COMMAND emmake make -j8 install
      WORKING_DIRECTORY ${xmp_work} OUTPUT_FILE make.log ERROR_FILE make.log RESULT_VARIABLE made)
  endif()
  if(NOT configured EQUAL 0 OR NOT made EQUAL 0)
    message(FATAL_ERROR "libxmp did not build with emcc: see ${xmp_work}/configure.log and make.log")
  endif()
endif()
# Under the name pkg-config gives it in the native build. Without
# XMP_SYM_VISIBILITY its header includes emscripten.h inside extern "C",
# which C++ cannot compile; with it, it only marks its functions public.
add_library(PkgConfig::XMP STATIC IMPORTED)
set_target_properties(PkgConfig::XMP PROPERTIES
  IMPORTED_LOCATION ${xmp_prefix}/lib/libxmp.a
  INTERFACE_INCLUDE_DIRECTORIES ${xmp_prefix}/include
  INTERFACE_COMPILE_DEFINITIONS XMP_SYM_VISIBILITY)

add_executable(fontgen IMPORTED)
set_target_properties(fontgen PROPERTIES IMPORTED_LOCATION ${VK_NATIVE_BUILD}/tools/fontgen/fontgen)
