#pragma once
// The program's side of the music: whether it is wanted, whether a module
// plays, the four stored sound words, and starting and fading out a module
// through the player kit.

#include <cstdint>

#include "platform/api/pc.h"

namespace vk::music {

// The two modules as the first run unpacks them beside the program.
inline constexpr char kModule1File[] = "VELKORM1.MOD";
inline constexpr char kModule2File[] = "VELKORM2.MOD";

class Music {
 public:
  explicit Music(platform::Pc& pc) : pc_(pc) {}

  // Plays the module file `fileName` of the current directory from its
  // start; nothing when music is not wanted or a module already plays.
  void StartModule(const char* fileName);
  // Fades the playing module out over about a second and stops it.
  void StopMusic();
  // The player's answers of its setup become the stored sound words.
  void TakePlayerSettings();

  uint16_t musicEnabled = 0;
  uint16_t musicPlaying = 0;
  uint16_t rateDivisor = 0;
  uint16_t dmaChannel = 0;
  uint16_t irqNumber = 0;
  uint16_t soundDevice = 0;

 private:
  platform::Pc& pc_;
};

}  // namespace vk::music
