#include "music/music.h"

namespace vk::music {

namespace {

constexpr uint8_t kFullVolume = 64;
// The original paused a fixed count of empty rounds per fade step; 64 steps
// of this make the fade last a second.
constexpr uint32_t kFadeStepPauseUs = 1'000'000 / kFullVolume;
constexpr uint16_t kInterruptMaskPort = 0x21;  // primary interrupt controller

}  // namespace

void Music::StartModule(const char* fileName) {
  if (musicEnabled == 0 || musicPlaying == 1) return;
  platform::SoundPlayer& player = pc_.Player();
  platform::SoundSettings& settings = player.Settings();
  settings.soundDevice = soundDevice;
  settings.rateDivisor = rateDivisor;
  settings.dmaChannel = dmaChannel;
  settings.irqNumber = irqNumber;
  player.InitDevice();
  player.LoadModule(fileName);  // a module that cannot be read plays as silence
  player.SetMasterVolume(kFullVolume);
  player.StartPlayback();
  musicPlaying = 1;
}

void Music::StopMusic() {
  if (musicEnabled == 0 || musicPlaying == 0) return;
  platform::SoundPlayer& player = pc_.Player();
  for (int step = 0; step < kFullVolume; ++step) {
    const uint8_t volume = player.MasterVolume();
    if (volume > 0) player.SetMasterVolume(static_cast<uint8_t>(volume - 1));
    pc_.Pause(kFadeStepPauseUs);
  }
  player.StopPlayback();
  pc_.Out8(kInterruptMaskPort, 0);
  player.FreeModule();
  musicPlaying = 0;
}

void Music::TakePlayerSettings() {
  const platform::SoundSettings& settings = pc_.Player().Settings();
  rateDivisor = settings.rateDivisor;
  dmaChannel = settings.dmaChannel;
  irqNumber = settings.irqNumber;
  soundDevice = settings.soundDevice;
}

}  // namespace vk::music
