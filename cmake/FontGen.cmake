# vk_generate_font(OUTPUT file FORMAT cpp|bin [SYMBOL name] MAP file
#                  [OVERLAY file] [FONTS font...])
# Runs tools/fontgen at build time. FONTS defaults to the two console fonts
# that together cover the program's character set, searched in this order.
set(VK_CONSOLE_FONTS
  /usr/share/consolefonts/default8x16.psf.gz
  /usr/share/consolefonts/Uni2-VGA16.psf.gz)
set(VK_CP437_MAP ${CMAKE_CURRENT_LIST_DIR}/../tools/fontgen/maps/cp437.txt)
cmake_path(NORMAL_PATH VK_CP437_MAP)

function(vk_generate_font)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;FORMAT;SYMBOL;MAP;OVERLAY" "FONTS")
  if(NOT arg_FONTS)
    set(arg_FONTS ${VK_CONSOLE_FONTS})
  endif()
  set(options --map ${arg_MAP} --format ${arg_FORMAT} --output ${arg_OUTPUT})
  set(inputs ${arg_MAP} ${arg_FONTS})
  if(arg_SYMBOL)
    list(APPEND options --symbol ${arg_SYMBOL})
  endif()
  if(arg_OVERLAY)
    list(APPEND options --overlay ${arg_OVERLAY})
    list(APPEND inputs ${arg_OVERLAY})
  endif()
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND fontgen ${options} ${arg_FONTS}
    DEPENDS fontgen ${inputs}
    COMMENT "Generating the font ${arg_OUTPUT}"
    VERBATIM)
endfunction()
