/*
 * Turns an SDL key press into a BIOS keystroke in two steps: the scancode becomes a key name, from
 * the alphabet or from a table, and KeystrokeForPhysicalKey turns that name and the held modifiers
 * into the answer. An empty name means that the key is unknown here.
 */
#include "host/sdl/sdl_keys.h"

#include <array>
#include <string_view>

namespace vk::host {
namespace {

struct NamedKey {
  SDL_Scancode scancode;
  std::string_view name;
};

// SDL's scancodes stand for positions on a US keyboard, so the names do not follow the user's
// layout. Letters are missing because LetterName covers them. Both Enter keys share one name, so
// nothing later can tell them apart.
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
    {SDL_SCANCODE_KP_7, "kp7"},
    {SDL_SCANCODE_KP_8, "kp8"},
    {SDL_SCANCODE_KP_9, "kp9"},
    {SDL_SCANCODE_KP_4, "kp4"},
    {SDL_SCANCODE_KP_5, "kp5"},
    {SDL_SCANCODE_KP_6, "kp6"},
    {SDL_SCANCODE_KP_1, "kp1"},
    {SDL_SCANCODE_KP_2, "kp2"},
    {SDL_SCANCODE_KP_3, "kp3"},
    {SDL_SCANCODE_KP_0, "kp0"},
    {SDL_SCANCODE_KP_PERIOD, "kpperiod"},
    {SDL_SCANCODE_KP_MINUS, "kpminus"},
    {SDL_SCANCODE_KP_PLUS, "kpplus"},
    {SDL_SCANCODE_KP_MULTIPLY, "kpmultiply"},
    {SDL_SCANCODE_KP_DIVIDE, "kpdivide"},
});

// SDL numbers A to Z without gaps, so the distance from A is the index: C gives 2 and so "c". The
// view points into static storage and stays valid after the return.
std::string_view LetterName(SDL_Scancode scancode) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  if (scancode < SDL_SCANCODE_A || scancode > SDL_SCANCODE_Z) return {};
  return kLetters.substr(static_cast<size_t>(scancode - SDL_SCANCODE_A), 1);
}

}  // namespace

std::optional<Keystroke> KeystrokeForSdl(SDL_Scancode scancode, Uint16 modifiers) {
  // Each of the shift, ctrl and alt masks covers the left and the right key, so either one counts.
  const Modifiers held{.shift = (modifiers & KMOD_SHIFT) != 0,
                       .ctrl = (modifiers & KMOD_CTRL) != 0,
                       .alt = (modifiers & KMOD_ALT) != 0,
                       .capsLock = (modifiers & KMOD_CAPS) != 0};
  std::string_view name = LetterName(scancode);
  for (const auto& key : kNamedKeys) {
    // The test for an empty name lets a letter pass the table by and makes the first match win.
    if (name.empty() && key.scancode == scancode) name = key.name;
  }
  if (name.empty()) return std::nullopt;
  return KeystrokeForPhysicalKey(name, held, (modifiers & KMOD_NUM) != 0);
}

}  // namespace vk::host
