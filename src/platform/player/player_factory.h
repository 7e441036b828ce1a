#pragma once
// Where the machine gets its sound player: the one place that decides which
// player the virtual PC carries.

#include <memory>

#include "platform/api/pc.h"
#include "platform/api/sound_player.h"
#include "platform/host.h"

namespace vk::platform::player {

struct PlayerContext {
  Host& host;   // the audio output
  Pc& machine;  // the files, text screen and keyboard the kit took from DOS and the BIOS
};

// Called once the rest of the machine is built; the player lives as long as it.
std::unique_ptr<SoundPlayer> MakeSoundPlayer(const PlayerContext& context);

}  // namespace vk::platform::player
