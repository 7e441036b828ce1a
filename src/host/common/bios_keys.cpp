/*
 * Turns key names, characters and physical keys into the scan code and character of a BIOS
 * keystroke. KeyCapNamed finds a key in the main table and Strike applies the modifiers to it; the
 * other functions are different ways into that table. Keypad keys have two tables of their own,
 * which KeystrokeForPhysicalKey searches first. Nothing is kept between calls.
 */
#include "host/common/bios_keys.h"

#include <array>

namespace vk::host {
namespace {

// KeyCapNamed returns pointers into this table, which stay valid for the whole run. A key with 0
// for both characters gives character 0 under every modifier.
constexpr auto kKeyCaps = std::to_array<KeyCap>({
    {"esc", 0x01, 0x1B, 0x1B},
    {"1", 0x02, '1', '!'},
    {"2", 0x03, '2', '@'},
    {"3", 0x04, '3', '#'},
    {"4", 0x05, '4', '$'},
    {"5", 0x06, '5', '%'},
    {"6", 0x07, '6', '^'},
    {"7", 0x08, '7', '&'},
    {"8", 0x09, '8', '*'},
    {"9", 0x0A, '9', '('},
    {"0", 0x0B, '0', ')'},
    {"minus", 0x0C, '-', '_'},
    {"equals", 0x0D, '=', '+'},
    {"backspace", 0x0E, 0x08, 0x08},
    {"tab", 0x0F, 0x09, 0x09},
    {"q", 0x10, 'q', 'Q'},
    {"w", 0x11, 'w', 'W'},
    {"e", 0x12, 'e', 'E'},
    {"r", 0x13, 'r', 'R'},
    {"t", 0x14, 't', 'T'},
    {"y", 0x15, 'y', 'Y'},
    {"u", 0x16, 'u', 'U'},
    {"i", 0x17, 'i', 'I'},
    {"o", 0x18, 'o', 'O'},
    {"p", 0x19, 'p', 'P'},
    {"lbracket", 0x1A, '[', '{'},
    {"rbracket", 0x1B, ']', '}'},
    {"enter", 0x1C, 0x0D, 0x0D},
    {"a", 0x1E, 'a', 'A'},
    {"s", 0x1F, 's', 'S'},
    {"d", 0x20, 'd', 'D'},
    {"f", 0x21, 'f', 'F'},
    {"g", 0x22, 'g', 'G'},
    {"h", 0x23, 'h', 'H'},
    {"j", 0x24, 'j', 'J'},
    {"k", 0x25, 'k', 'K'},
    {"l", 0x26, 'l', 'L'},
    {"semicolon", 0x27, ';', ':'},
    {"quote", 0x28, '\'', '"'},
    {"backquote", 0x29, '`', '~'},
    {"backslash", 0x2B, '\\', '|'},
    {"z", 0x2C, 'z', 'Z'},
    {"x", 0x2D, 'x', 'X'},
    {"c", 0x2E, 'c', 'C'},
    {"v", 0x2F, 'v', 'V'},
    {"b", 0x30, 'b', 'B'},
    {"n", 0x31, 'n', 'N'},
    {"m", 0x32, 'm', 'M'},
    {"comma", 0x33, ',', '<'},
    {"period", 0x34, '.', '>'},
    {"slash", 0x35, '/', '?'},
    {"space", 0x39, ' ', ' '},
    {"f1", 0x3B, 0, 0},
    {"f2", 0x3C, 0, 0},
    {"f3", 0x3D, 0, 0},
    {"f4", 0x3E, 0, 0},
    {"f5", 0x3F, 0, 0},
    {"f6", 0x40, 0, 0},
    {"f7", 0x41, 0, 0},
    {"f8", 0x42, 0, 0},
    {"f9", 0x43, 0, 0},
    {"f10", 0x44, 0, 0},
    {"home", 0x47, 0, 0},
    {"up", 0x48, 0, 0},
    {"pgup", 0x49, 0, 0},
    {"left", 0x4B, 0, 0},
    {"right", 0x4D, 0, 0},
    {"end", 0x4F, 0, 0},
    {"down", 0x50, 0, 0},
    {"pgdn", 0x51, 0, 0},
    {"insert", 0x52, 0, 0},
    {"delete", 0x53, 0, 0},
    {"f11", 0x85, 0, 0},
    {"f12", 0x86, 0, 0},
});

// The keypad: its digits under Num Lock (or with Shift without it), the
// cursor keys printed beneath them otherwise; its operators always.
struct KeypadKey {
  std::string_view name;
  uint8_t scanCode;
  char character;
  // Where set, it has to match a name in kKeyCaps, where it is looked up.
  std::string_view cursorKey;  // empty: none
};

// A digit has the same scan code as its cursor key: kp7 and home are both 47h, and only the
// character tells them apart.
constexpr auto kKeypadDigits = std::to_array<KeypadKey>({
    {"kp7", 0x47, '7', "home"},
    {"kp8", 0x48, '8', "up"},
    {"kp9", 0x49, '9', "pgup"},
    {"kp4", 0x4B, '4', "left"},
    {"kp5", 0x4C, '5', ""},
    {"kp6", 0x4D, '6', "right"},
    {"kp1", 0x4F, '1', "end"},
    {"kp2", 0x50, '2', "down"},
    {"kp3", 0x51, '3', "pgdn"},
    {"kp0", 0x52, '0', "insert"},
    {"kpperiod", 0x53, '.', "delete"},
});

constexpr auto kKeypadOperators = std::to_array<KeypadKey>({
    {"kpminus", 0x4A, '-', ""},
    {"kpplus", 0x4E, '+', ""},
    {"kpmultiply", 0x37, '*', ""},
    {"kpdivide", 0x35, '/', ""},
});

bool IsLetter(char c) {
  // Callers pass the unshifted character, so lower case is enough.
  return c >= 'a' && c <= 'z';
}

}  // namespace

const KeyCap* KeyCapNamed(std::string_view name) {
  for (const auto& key : kKeyCaps) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

Keystroke Strike(const KeyCap& key, Modifiers modifiers) {
  Keystroke stroke{key.scanCode, static_cast<uint8_t>(key.plain)};
  // Alt is tested first and so wins over Ctrl and Shift when they are held together.
  if (modifiers.alt) {
    stroke.ascii = 0;
  } else if (modifiers.ctrl) {
    // Ctrl+C gives 99 - 97 + 1 = 3; a key that is not a letter gives 0.
    stroke.ascii = IsLetter(key.plain) ? static_cast<uint8_t>(key.plain - 'a' + 1) : 0;
  } else if (modifiers.shift != (modifiers.capsLock && IsLetter(key.plain))) {
    // Shift and Caps Lock cancel out on a letter: with both on, the A key gives 'a'. Caps Lock
    // alone leaves the 1 key at '1'.
    stroke.ascii = static_cast<uint8_t>(key.shifted);
  }
  return stroke;
}

std::optional<Keystroke> KeystrokeFor(char c) {
  // Keys without a character hold 0 in the table, so without this test a 0 would come back as F1.
  if (c == 0) return std::nullopt;
  for (const auto& key : kKeyCaps) {
    if (key.plain == c) return Strike(key, {});
    // '!' is found as the shifted character of the 1 key and gives scan code 02h with character
    // 21h.
    if (key.shifted == c) return Strike(key, {.shift = true});
  }
  return std::nullopt;
}

std::optional<Keystroke> KeystrokeNamed(std::string_view name) {
  Modifiers modifiers;
  // Prefixes may come in any order, and what is left after them must be a key's name. "ctrl+c"
  // leaves "c" with ctrl set, which gives scan code 2Eh and character 03h.
  for (;;) {
    if (name.starts_with("shift+")) {
      modifiers.shift = true;
      name.remove_prefix(6);
    } else if (name.starts_with("ctrl+")) {
      modifiers.ctrl = true;
      name.remove_prefix(5);
    } else if (name.starts_with("alt+")) {
      modifiers.alt = true;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  const KeyCap* key = KeyCapNamed(name);
  if (key == nullptr) return std::nullopt;
  return Strike(*key, modifiers);
}

std::optional<Keystroke> KeystrokeForPhysicalKey(std::string_view name, Modifiers modifiers, bool numLock) {
  for (const auto& key : kKeypadOperators) {
    // Modifiers and Num Lock make no difference to the operators.
    if (key.name == name) return Keystroke{key.scanCode, static_cast<uint8_t>(key.character)};
  }
  for (const auto& key : kKeypadDigits) {
    if (key.name != name) continue;
    // Exactly one of Num Lock and Shift gives the digit; both or neither give the cursor key.
    if (numLock != modifiers.shift) return Keystroke{key.scanCode, static_cast<uint8_t>(key.character)};
    const KeyCap* cursor = KeyCapNamed(key.cursorKey);
    if (cursor == nullptr) return std::nullopt;
    // The modifiers can be left out, as a cursor key has character 0 with or without them.
    return Strike(*cursor, {});
  }
  const KeyCap* cap = KeyCapNamed(name);
  if (cap == nullptr) return std::nullopt;
  return Strike(*cap, modifiers);
}

}  // namespace vk::host
