#pragma once
// Keys for a program that waits for them on the text screen. Each key is
// pressed only once the program waits for the next one, and the screen as
// it was just then is kept:
//
//   test::KeyScript keys(m.host, m.machine, {{0x17, 'i'}, {0x1C, '\r'}});
//   LoadSettings(program);
//   EXPECT_EQ(keys.screens[0], ...);  // the screen the first key answered
//
// A wait after the last key throws OutOfKeys, so a test never hangs.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk::test {

struct Key {
  uint8_t scanCode = 0;
  uint8_t ascii = 0;
};

struct OutOfKeys {};

class KeyScript {
 public:
  KeyScript(fakes::FakeHost& host, platform::VirtualPc& machine, std::initializer_list<Key> keys = {});
  ~KeyScript();
  KeyScript(const KeyScript&) = delete;
  KeyScript& operator=(const KeyScript&) = delete;

  void Add(Key key) { keys_.push_back(key); }
  [[nodiscard]] size_t KeysLeft() const { return keys_.size(); }

  // The text screen (TextScreenUtf8) before each key, in order.
  std::vector<std::string> screens;

 private:
  void PressNext();

  fakes::FakeHost& host_;
  platform::VirtualPc& machine_;
  std::deque<Key> keys_;
};

// The 25 lines of a text-screen dump, without their line ends.
std::vector<std::string> ScreenRows(const std::string& screen);

}  // namespace vk::test
