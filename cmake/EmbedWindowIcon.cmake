# cmake -DOUTPUT=<file.cpp> [-DINPUT=<icon.png>] -P EmbedWindowIcon.cmake
# Writes the source of vk::host::WindowIconPng(): INPUT's bytes, or none.
set(bytes "")
if(INPUT)
  file(READ ${INPUT} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes
                       "${bytes}")
endif()
if(bytes STREQUAL "")
  set(body "  return {};")
else()
  set(body "  static constexpr uint8_t kPng[] = {\n    ${bytes}\n  };\n  return kPng;")
endif()
file(WRITE ${OUTPUT}.new "// Generated at build time from packaging/vk04.svg.
#include \"host/sdl/window_icon.h\"

namespace vk::host {

std::span<const uint8_t> WindowIconPng() {
${body}
}

}  // namespace vk::host
")
# Replaced only when changed, so the host is not rebuilt for nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
