#pragma once
// The MOD player kit of the virtual PC: the program's player operations over
// libxmp, with the host's audio output in place of the old sound devices.

#include "platform/api/pc.h"
#include "platform/api/sound_player.h"
#include "platform/host.h"
#include "platform/player/device_output.h"
#include "platform/player/module_player.h"

namespace vk::platform::player {

class XmpSoundPlayer final : public SoundPlayer {
 public:
  // `pc` gives the kit what it took from DOS and the BIOS: the files, the
  // text screen and the keyboard of its setup.
  XmpSoundPlayer(Pc& pc, Host& host);
  ~XmpSoundPlayer() override;
  XmpSoundPlayer(const XmpSoundPlayer&) = delete;
  XmpSoundPlayer& operator=(const XmpSoundPlayer&) = delete;

  SoundSettings& Settings() override { return settings_; }
  void SoundSetup() override;
  void InitDevice() override;
  bool LoadModule(const char* fileName) override;
  void StartPlayback() override;
  void StopPlayback() override;
  void FreeModule() override;
  void SetMasterVolume(uint8_t volume) override { module_.SetVolume(volume); }
  [[nodiscard]] uint8_t MasterVolume() const override { return module_.Volume(); }

  // For the machine's checks and tests.
  [[nodiscard]] bool Playing() const { return module_.Playing(); }
  [[nodiscard]] size_t ModuleBytes() const { return module_.ModuleBytes(); }

 private:
  Pc& pc_;
  Host& host_;
  SoundSettings settings_;
  DeviceOutput output_ = OutputForSettings(SoundSettings{});
  ModulePlayer module_;
  bool audioOpen_ = false;
};

}  // namespace vk::platform::player
