/*
 * Opening the file is the whole test: a damaged module also returns true.
 */
#include "platform/player/silent_player.h"

#include <fstream>

namespace vk::platform::player {

bool SilentPlayer::LoadModule(const char* fileName) {
  return std::ifstream(directory_ / fileName, std::ios::binary).is_open();
}

}  // namespace vk::platform::player
