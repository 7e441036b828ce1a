/*
 * Checks that key names, typed characters, SDL scancodes and browser DOM keys all end in the same
 * pair, a BIOS scan code and an ASCII byte. Each table row feeds one input to a lookup and
 * compares the pair; a key that makes no character carries 0 as its second value. The lookups
 * return an optional, which must be empty for input without a keystroke. The scan code follows the
 * physical key, so in these cases Shift and the locks change the character alone.
 */
#include "host/common/bios_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "host/sdl/sdl_keys.h"
#include "host/web/web_keys.h"

namespace vk::host {
namespace {

struct NamedCase {
  const char* name;
  Keystroke expected;
};

// Ctrl with a letter gives the control character, 'c' (63h) & 1Fh = 03h, while Alt gives 0. The
// function keys are not one run: f10 is 44h but f12 is 86h.
TEST(BiosKeys, NamesGiveScanCodesAndCharacters) {
  const NamedCase cases[] = {
      {"enter", {0x1C, 0x0D}},  {"esc", {0x01, 0x1B}}, {"up", {0x48, 0}},           {"down", {0x50, 0}},
      {"left", {0x4B, 0}},      {"right", {0x4D, 0}},  {"space", {0x39, ' '}},      {"i", {0x17, 'i'}},
      {"n", {0x31, 'n'}},       {"1", {0x02, '1'}},    {"0", {0x0B, '0'}},          {"f1", {0x3B, 0}},
      {"f10", {0x44, 0}},       {"f12", {0x86, 0}},    {"shift+a", {0x1E, 'A'}},    {"shift+1", {0x02, '!'}},
      {"ctrl+c", {0x2E, 0x03}}, {"alt+x", {0x2D, 0}},  {"backslash", {0x2B, '\\'}},
  };
  for (const auto& c : cases) {
    const auto stroke = KeystrokeNamed(c.name);
    // ASSERT leaves the test on failure, so an empty optional is not dereferenced below.
    ASSERT_TRUE(stroke.has_value()) << c.name;
    EXPECT_EQ(*stroke, c.expected) << c.name;
  }
  // Names must match in full and in case, so Enter and return fail where enter works. A modifier
  // must be known and must have a key behind it.
  for (const char* unknown : {"", "return", "Enter", "shift+", "hyper+a", "ab"}) {
    EXPECT_FALSE(KeystrokeNamed(unknown).has_value()) << unknown;
  }
}

TEST(BiosKeys, CharactersAreTypedWithShiftWhereNeeded) {
  EXPECT_EQ(KeystrokeFor('a'), (Keystroke{0x1E, 'a'}));
  EXPECT_EQ(KeystrokeFor('Z'), (Keystroke{0x2C, 'Z'}));
  EXPECT_EQ(KeystrokeFor('?'), (Keystroke{0x35, '?'}));
  EXPECT_EQ(KeystrokeFor(' '), (Keystroke{0x39, ' '}));
  EXPECT_EQ(KeystrokeFor('\''), (Keystroke{0x28, '\''}));
  EXPECT_FALSE(KeystrokeFor('\x8F').has_value());
  EXPECT_FALSE(KeystrokeFor('\0').has_value());
  // Every printable ASCII character can be typed.
  for (char c = ' '; c <= '~'; ++c) {
    const auto stroke = KeystrokeFor(c);
    ASSERT_TRUE(stroke.has_value()) << c;
    EXPECT_EQ(stroke->ascii, static_cast<uint8_t>(c));
  }
}

TEST(BiosKeys, CapsLockShiftsLettersOnly) {
  const KeyCap& a = *KeyCapNamed("a");
  const KeyCap& one = *KeyCapNamed("1");
  EXPECT_EQ(Strike(a, {.capsLock = true}).ascii, 'A');
  // Shift and Caps Lock cancel each other on a letter.
  EXPECT_EQ(Strike(a, {.shift = true, .capsLock = true}).ascii, 'a');
  EXPECT_EQ(Strike(one, {.capsLock = true}).ascii, '1');
}

struct SdlCase {
  SDL_Scancode scancode;
  Uint16 modifiers;
  Keystroke expected;
};

// Num Lock picks the digit on keypad 8, and Shift turns that back into the arrow, whose character
// is 0. Keypad minus and Enter give their characters without Num Lock.
TEST(SdlKeys, PhysicalKeysMapToTheBios) {
  const SdlCase cases[] = {
      {SDL_SCANCODE_A, KMOD_NONE, {0x1E, 'a'}},        {SDL_SCANCODE_A, KMOD_LSHIFT, {0x1E, 'A'}},
      {SDL_SCANCODE_Z, KMOD_CAPS, {0x2C, 'Z'}},        {SDL_SCANCODE_I, KMOD_NONE, {0x17, 'i'}},
      {SDL_SCANCODE_RETURN, KMOD_NONE, {0x1C, 0x0D}},  {SDL_SCANCODE_KP_ENTER, KMOD_NONE, {0x1C, 0x0D}},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, {0x01, 0x1B}},  {SDL_SCANCODE_UP, KMOD_NONE, {0x48, 0}},
      {SDL_SCANCODE_DOWN, KMOD_NONE, {0x50, 0}},       {SDL_SCANCODE_LEFT, KMOD_NONE, {0x4B, 0}},
      {SDL_SCANCODE_RIGHT, KMOD_NONE, {0x4D, 0}},      {SDL_SCANCODE_SPACE, KMOD_NONE, {0x39, ' '}},
      {SDL_SCANCODE_2, KMOD_RSHIFT, {0x03, '@'}},      {SDL_SCANCODE_KP_8, KMOD_NONE, {0x48, 0}},
      {SDL_SCANCODE_KP_8, KMOD_NUM, {0x48, '8'}},      {SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, {0x48, 0}},
      {SDL_SCANCODE_KP_MINUS, KMOD_NONE, {0x4A, '-'}},
  };
  for (const auto& c : cases) {
    const auto stroke = KeystrokeForSdl(c.scancode, c.modifiers);
    ASSERT_TRUE(stroke.has_value()) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(*stroke, c.expected) << SDL_GetScancodeName(c.scancode);
  }
  EXPECT_FALSE(KeystrokeForSdl(SDL_SCANCODE_LGUI, KMOD_NONE).has_value());
  // A modifier key alone makes no keystroke, even with its own flag set.
  EXPECT_FALSE(KeystrokeForSdl(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT).has_value());
  EXPECT_FALSE(KeystrokeForSdl(SDL_SCANCODE_KP_5, KMOD_NONE).has_value());
}

// The page's keys give what the window's same physical keys give; the DOM
// tells Caps Lock and Num Lock only through the key's value.
struct DomCase {
  DomKey key;
  Keystroke expected;
};

// Caps Lock has to be worked out from code, key and shift together: KeyZ with Z and no Shift means
// it is on, and so does z with Shift. On the keypad the value 8 or ArrowUp does the same for Num
// Lock, and it already includes the effect of Shift.
TEST(DomKeys, PhysicalKeysMapToTheBios) {
  const DomCase cases[] = {
      {{.code = "KeyA", .key = "a"}, {0x1E, 'a'}},
      {{.code = "KeyA", .key = "A", .shift = true}, {0x1E, 'A'}},
      {{.code = "KeyZ", .key = "Z"}, {0x2C, 'Z'}},                 // Caps Lock
      {{.code = "KeyZ", .key = "z", .shift = true}, {0x2C, 'z'}},  // Caps Lock and Shift
      {{.code = "KeyI", .key = "i"}, {0x17, 'i'}},
      {{.code = "Enter", .key = "Enter"}, {0x1C, 0x0D}},
      {{.code = "NumpadEnter", .key = "Enter"}, {0x1C, 0x0D}},
      {{.code = "Escape", .key = "Escape"}, {0x01, 0x1B}},
      {{.code = "ArrowUp", .key = "ArrowUp"}, {0x48, 0}},
      {{.code = "ArrowLeft", .key = "ArrowLeft"}, {0x4B, 0}},
      {{.code = "Space", .key = " "}, {0x39, ' '}},
      {{.code = "Digit2", .key = "@", .shift = true}, {0x03, '@'}},
      {{.code = "Digit6", .key = "6"}, {0x07, '6'}},
      {{.code = "Numpad8", .key = "ArrowUp"}, {0x48, 0}},
      {{.code = "Numpad8", .key = "8"}, {0x48, '8'}},
      {{.code = "Numpad8", .key = "ArrowUp", .shift = true}, {0x48, 0}},  // Num Lock and Shift
      {{.code = "NumpadSubtract", .key = "-"}, {0x4A, '-'}},
      {{.code = "KeyC", .key = "c", .alt = true}, {0x2E, 0}},
      {{.code = "F1", .key = "F1"}, {0x3B, 0}},
  };
  for (const auto& c : cases) {
    const auto stroke = KeystrokeForDom(c.key);
    ASSERT_TRUE(stroke.has_value()) << c.key.code << ' ' << c.key.key;
    EXPECT_EQ(*stroke, c.expected) << c.key.code << ' ' << c.key.key;
  }
  // KeyAB must not pass for KeyA, and Numpad5 with Clear is the keypad 5 without Num Lock. F12
  // gives nothing here, although the name f12 has a scan code above.
  for (const DomKey none :
       {DomKey{.code = "MetaLeft", .key = "Meta"}, DomKey{.code = "ShiftLeft", .key = "Shift"},
        DomKey{.code = "Numpad5", .key = "Clear"}, DomKey{.code = "F12", .key = "F12"},
        DomKey{.code = "KeyAB", .key = "a"}, DomKey{.code = "", .key = ""}}) {
    EXPECT_FALSE(KeystrokeForDom(none).has_value()) << none.code;
  }
}

}  // namespace
}  // namespace vk::host
