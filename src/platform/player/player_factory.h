#pragma once
// Where the machine gets its sound player: the one place that decides which
// player the virtual PC carries.

#include <filesystem>
#include <memory>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/sound_player.h"

namespace vk::platform::player {

struct PlayerContext {
  Host& host;                       // the audio output
  Pc& machine;                      // the text screen and keyboard of the setup dialogue
  std::filesystem::path directory;  // where module files are read
};

// Called once the rest of the machine is built; the player lives as long as it.
std::unique_ptr<SoundPlayer> MakeSoundPlayer(const PlayerContext& context);

}  // namespace vk::platform::player
