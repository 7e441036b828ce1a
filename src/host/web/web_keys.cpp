/*
 * Turns a browser key event into a BIOS keystroke in two steps. The DOM code first gives the
 * physical key's name: letters, digits and keypad digits by the code's last character, the rest
 * from a table. The lock states are then inferred by comparing the character the key gave with
 * Shift, and name, modifiers and Num Lock go to KeystrokeForPhysicalKey together. A code that
 * yields no name ends the conversion early.
 */
#include "host/web/web_keys.h"

#include <array>

namespace vk::host {
namespace {

struct CodeName {
  std::string_view code;
  std::string_view name;  // the physical key's, as bios_keys names it
};

// A name that starts with "kp" also goes through the Num Lock inference below. Keypad Enter shares
// the main key's name and so skips it.
constexpr auto kCodes = std::to_array<CodeName>({
    {"Escape", "esc"},
    {"Minus", "minus"},
    {"Equal", "equals"},
    {"Backspace", "backspace"},
    {"Tab", "tab"},
    {"BracketLeft", "lbracket"},
    {"BracketRight", "rbracket"},
    {"Enter", "enter"},
    {"NumpadEnter", "enter"},
    {"Semicolon", "semicolon"},
    {"Quote", "quote"},
    {"Backquote", "backquote"},
    {"Backslash", "backslash"},
    {"Comma", "comma"},
    {"Period", "period"},
    {"Slash", "slash"},
    {"Space", "space"},
    {"F1", "f1"},
    {"F2", "f2"},
    {"F3", "f3"},
    {"F4", "f4"},
    {"F5", "f5"},
    {"F6", "f6"},
    {"F7", "f7"},
    {"F8", "f8"},
    {"F9", "f9"},
    {"F10", "f10"},
    {"F11", "f11"},
    {"Home", "home"},
    {"ArrowUp", "up"},
    {"PageUp", "pgup"},
    {"ArrowLeft", "left"},
    {"ArrowRight", "right"},
    {"End", "end"},
    {"ArrowDown", "down"},
    {"PageDown", "pgdn"},
    {"Insert", "insert"},
    {"Delete", "delete"},
    {"NumpadDecimal", "kpperiod"},
    {"NumpadSubtract", "kpminus"},
    {"NumpadAdd", "kpplus"},
    {"NumpadMultiply", "kpmultiply"},
    {"NumpadDivide", "kpdivide"},
});

// These two must stay in the same order: the position found in kCapitals picks the letter from
// kLetters.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kKeypadNames[] = {"kp0", "kp1", "kp2", "kp3", "kp4",
                                             "kp5", "kp6", "kp7", "kp8", "kp9"};

// The one character after `prefix` in `code`, if it is one of `set`.
std::optional<size_t> Suffix(std::string_view code, std::string_view prefix, std::string_view set) {
  // The exact length keeps "NumpadAdd" out of the keypad digits and ensures that back() has a
  // character to read. "KeyC" after "Key" gives 2.
  if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return std::nullopt;
  const size_t at = set.find(code.back());
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

bool IsKeypadDigitShown(std::string_view key) {
  return key == "." || (key.size() == 1 && kDigits.find(key[0]) != std::string_view::npos);
}

}  // namespace

std::optional<Keystroke> KeystrokeForDom(const DomKey& key) {
  Modifiers held{.shift = key.shift, .ctrl = key.ctrl, .alt = key.alt};
  bool numLock = false;
  std::string_view name;
  if (const auto letter = Suffix(key.code, "Key", kCapitals)) {
    name = kLetters.substr(*letter, 1);
    const bool capital = key.key.size() == 1 && kCapitals.find(key.key[0]) != std::string_view::npos;
    // Caps Lock is on when capital and Shift disagree: "A" without Shift or "a" with it. "A" with
    // Shift means it is off.
    held.capsLock = capital != key.shift;
  } else if (const auto digit = Suffix(key.code, "Digit", kDigits)) {
    name = kDigits.substr(*digit, 1);
  } else if (const auto pad = Suffix(key.code, "Numpad", kDigits)) {
    name = kKeypadNames[*pad];
  } else {
    for (const auto& entry : kCodes) {
      if (entry.code == key.code) name = entry.name;
    }
  }
  if (name.empty()) return std::nullopt;
  // Shift reverses Num Lock on the keypad, so "8" without Shift and "ArrowUp" with Shift both mean
  // it is on, while "ArrowUp" alone means off.
  if (name.starts_with("kp")) numLock = IsKeypadDigitShown(key.key) != key.shift;
  return KeystrokeForPhysicalKey(name, held, numLock);
}

}  // namespace vk::host
