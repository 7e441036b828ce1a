/*
 * Answers the program's untimed waits through the host's idle hook, saving the screen before
 * pressing the next key. The hook holds a pointer to the script, so the destructor clears it.
 */
#include "support/key_script.h"

#include <sstream>

namespace vk::test {

KeyScript::KeyScript(fakes::FakeHost& host, platform::VirtualPc& machine, std::initializer_list<Key> keys)
    : host_(host), machine_(machine), keys_(keys) {
  host_.onIdle = [this] { PressNext(); };
}

KeyScript::~KeyScript() {
  host_.onIdle = nullptr;
}

void KeyScript::PressNext() {
  if (host_.idleUntilUs != 0) return;  // a timed pause (a fade, say) waits for no key
  // Checked before the screen is saved, so `screens` gains no entry without a key.
  if (keys_.empty()) throw OutOfKeys{};
  screens.push_back(machine_.TextScreenUtf8());
  machine_.PressKey(keys_.front().scanCode, keys_.front().ascii);
  keys_.pop_front();
}

std::vector<std::string> ScreenRows(const std::string& screen) {
  std::istringstream lines(screen);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

}  // namespace vk::test
