/*
 * Builds the libxmp player, which keeps references to the context's machine and host, so both must
 * outlive it.
 */
#include "platform/player/player_factory.h"

#include "platform/player/xmp_sound_player.h"

namespace vk::platform::player {

std::unique_ptr<SoundPlayer> MakeSoundPlayer(const PlayerContext& context) {
  return std::make_unique<XmpSoundPlayer>(context.machine, context.host);
}

}  // namespace vk::platform::player
