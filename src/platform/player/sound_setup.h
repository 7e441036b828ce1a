#pragma once
// The player kit's own setup dialogue: device, Sound Blaster port and IRQ,
// replay rate. Keys are read without echo; only an accepted key is echoed.

#include <cstdint>
#include <string_view>

#include "platform/api/sound_player.h"

namespace vk::platform::player {

// The text screen as the dialogue uses it.
class SetupConsole {
 public:
  virtual ~SetupConsole() = default;
  virtual void Print(std::string_view text) = 0;
  // The character of the next key pressed; nothing is shown.
  virtual char ReadKey() = 0;
};

// The timer divisor of a replay-rate key, 0 for a key that is none.
uint16_t RateDivisorForKey(char key);

void RunSoundSetup(SetupConsole& console, SoundSettings& settings);

}  // namespace vk::platform::player
