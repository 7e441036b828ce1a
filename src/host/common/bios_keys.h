#pragma once
// The keys of a PC keyboard as the BIOS reports them: a scan code (set 1) and
// the character of the US layout, shifted or not. Every host feeds
// MachineIo::PressKey from here: the window and the page by physical key,
// the script by key name or by character.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vk::host {

struct KeyCap {
  std::string_view name;  // as the script writes it: "enter", "a", "f1", "minus"
  uint8_t scanCode;
  char plain;    // 0 for keys without a character (arrows, function keys)
  char shifted;  // the character with Shift held
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;
};

struct Keystroke {
  uint8_t scanCode = 0;
  uint8_t ascii = 0;
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// The key of that name, or nullptr.
const KeyCap* KeyCapNamed(std::string_view name);

// What the BIOS queues for `key` pressed with `modifiers`: Shift (or Caps Lock
// on a letter) gives the shifted character, Ctrl a letter's control code, Alt
// no character.
Keystroke Strike(const KeyCap& key, Modifiers modifiers);

// The keystroke that types `c` (shifted where it has to be), or none for a
// character the keyboard does not have.
std::optional<Keystroke> KeystrokeFor(char c);

// A name as the script writes it, with optional "shift+", "ctrl+" and "alt+"
// prefixes: "enter", "shift+a", "ctrl+c".
std::optional<Keystroke> KeystrokeNamed(std::string_view name);

// A physical key by name: a KeyCap's, or one of the keypad's ("kp0".."kp9",
// "kpperiod", "kpminus", "kpplus", "kpmultiply", "kpdivide"). The keypad's
// digits give themselves under Num Lock (or with Shift without it), the
// cursor keys printed beneath them otherwise; its "kp5" then gives nothing.
std::optional<Keystroke> KeystrokeForPhysicalKey(std::string_view name, Modifiers modifiers, bool numLock);

}  // namespace vk::host
