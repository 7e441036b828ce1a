#include "platform/player/player_factory.h"

#include "platform/player/silent_player.h"

namespace vk::platform::player {

std::unique_ptr<SoundPlayer> MakeSoundPlayer(const PlayerContext& context) {
  return std::make_unique<SilentPlayer>(context.directory);
}

}  // namespace vk::platform::player
