#include "host/sdl/sdl_keys.h"

#include <array>
#include <string_view>

namespace vk::host {
namespace {

struct NamedKey {
  SDL_Scancode scancode;
  std::string_view name;
};

constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {SDL_SCANCODE_ESCAPE, "esc"},
    {SDL_SCANCODE_1, "1"},
    {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},
    {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_MINUS, "minus"},
    {SDL_SCANCODE_EQUALS, "equals"},
    {SDL_SCANCODE_BACKSPACE, "backspace"},
    {SDL_SCANCODE_TAB, "tab"},
    {SDL_SCANCODE_LEFTBRACKET, "lbracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "rbracket"},
    {SDL_SCANCODE_RETURN, "enter"},
    {SDL_SCANCODE_KP_ENTER, "enter"},
    {SDL_SCANCODE_SEMICOLON, "semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "quote"},
    {SDL_SCANCODE_GRAVE, "backquote"},
    {SDL_SCANCODE_BACKSLASH, "backslash"},
    {SDL_SCANCODE_COMMA, "comma"},
    {SDL_SCANCODE_PERIOD, "period"},
    {SDL_SCANCODE_SLASH, "slash"},
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_F1, "f1"},
    {SDL_SCANCODE_F2, "f2"},
    {SDL_SCANCODE_F3, "f3"},
    {SDL_SCANCODE_F4, "f4"},
    {SDL_SCANCODE_F5, "f5"},
    {SDL_SCANCODE_F6, "f6"},
    {SDL_SCANCODE_F7, "f7"},
    {SDL_SCANCODE_F8, "f8"},
    {SDL_SCANCODE_F9, "f9"},
    {SDL_SCANCODE_F10, "f10"},
    {SDL_SCANCODE_F11, "f11"},
    {SDL_SCANCODE_F12, "f12"},
    {SDL_SCANCODE_HOME, "home"},
    {SDL_SCANCODE_UP, "up"},
    {SDL_SCANCODE_PAGEUP, "pgup"},
    {SDL_SCANCODE_LEFT, "left"},
    {SDL_SCANCODE_RIGHT, "right"},
    {SDL_SCANCODE_END, "end"},
    {SDL_SCANCODE_DOWN, "down"},
    {SDL_SCANCODE_PAGEDOWN, "pgdn"},
    {SDL_SCANCODE_INSERT, "insert"},
    {SDL_SCANCODE_DELETE, "delete"},
});

// The keypad: its digits under Num Lock (or with Shift without it), the
// cursor keys printed beneath them otherwise; its operators always.
struct KeypadKey {
  SDL_Scancode scancode;
  uint8_t scanCode;
  char character;
  std::string_view cursorKey;  // empty: none
};

constexpr auto kKeypadDigits = std::to_array<KeypadKey>({
    {SDL_SCANCODE_KP_7, 0x47, '7', "home"},
    {SDL_SCANCODE_KP_8, 0x48, '8', "up"},
    {SDL_SCANCODE_KP_9, 0x49, '9', "pgup"},
    {SDL_SCANCODE_KP_4, 0x4B, '4', "left"},
    {SDL_SCANCODE_KP_5, 0x4C, '5', ""},
    {SDL_SCANCODE_KP_6, 0x4D, '6', "right"},
    {SDL_SCANCODE_KP_1, 0x4F, '1', "end"},
    {SDL_SCANCODE_KP_2, 0x50, '2', "down"},
    {SDL_SCANCODE_KP_3, 0x51, '3', "pgdn"},
    {SDL_SCANCODE_KP_0, 0x52, '0', "insert"},
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.', "delete"},
});

constexpr auto kKeypadOperators = std::to_array<KeypadKey>({
    {SDL_SCANCODE_KP_MINUS, 0x4A, '-', ""},
    {SDL_SCANCODE_KP_PLUS, 0x4E, '+', ""},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, '*', ""},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, '/', ""},
});

const KeyCap* LetterKey(SDL_Scancode scancode) {
  if (scancode < SDL_SCANCODE_A || scancode > SDL_SCANCODE_Z) return nullptr;
  const char name[2] = {static_cast<char>('a' + (scancode - SDL_SCANCODE_A)), 0};
  return KeyCapNamed(name);
}

}  // namespace

std::optional<Keystroke> KeystrokeForSdl(SDL_Scancode scancode, Uint16 modifiers) {
  const Modifiers held{.shift = (modifiers & KMOD_SHIFT) != 0,
                       .ctrl = (modifiers & KMOD_CTRL) != 0,
                       .alt = (modifiers & KMOD_ALT) != 0,
                       .capsLock = (modifiers & KMOD_CAPS) != 0};
  for (const auto& key : kKeypadOperators) {
    if (key.scancode == scancode) return Keystroke{key.scanCode, static_cast<uint8_t>(key.character)};
  }
  for (const auto& key : kKeypadDigits) {
    if (key.scancode != scancode) continue;
    if (((modifiers & KMOD_NUM) != 0) != held.shift) {
      return Keystroke{key.scanCode, static_cast<uint8_t>(key.character)};
    }
    const KeyCap* cursor = KeyCapNamed(key.cursorKey);
    if (cursor == nullptr) return std::nullopt;
    return Strike(*cursor, {});
  }
  const KeyCap* cap = LetterKey(scancode);
  for (const auto& key : kNamedKeys) {
    if (cap == nullptr && key.scancode == scancode) cap = KeyCapNamed(key.name);
  }
  if (cap == nullptr) return std::nullopt;
  return Strike(*cap, held);
}

}  // namespace vk::host
