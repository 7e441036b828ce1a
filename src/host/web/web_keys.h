#pragma once
// A key of the browser's keyboard as the PC's BIOS would report it, from
// the DOM's KeyboardEvent: `code` names the physical key ("KeyA", "Enter",
// "Numpad8"), `key` what it gives ("a", "A", "8", "ArrowUp"). The DOM has
// no Caps Lock or Num Lock state of its own on the event's data, so `key`
// stands in: a capital letter without Shift is Caps Lock, a keypad digit is
// Num Lock (or Shift without it).

#include <optional>
#include <string_view>

#include "host/common/bios_keys.h"

namespace vk::host {

struct DomKey {
  std::string_view code;
  std::string_view key;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// None for keys the PC keyboard has no answer for (the OS key, media keys,
// a lone Shift) and for F12, which stays the browser's.
std::optional<Keystroke> KeystrokeForDom(const DomKey& key);

}  // namespace vk::host
