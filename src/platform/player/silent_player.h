#pragma once
// A player that plays nothing: it keeps the settings and the volume, asks no
// questions at setup, and loads a module only as far as seeing the file.

#include <filesystem>

#include "platform/sound_player.h"

namespace vk::platform::player {

class SilentPlayer final : public SoundPlayer {
 public:
  explicit SilentPlayer(std::filesystem::path directory) : directory_(std::move(directory)) {}

  SoundSettings& Settings() override { return settings_; }
  void SoundSetup() override {}
  void InitDevice() override {}
  bool LoadModule(const char* fileName) override;
  void StartPlayback() override {}
  void StopPlayback() override {}
  void FreeModule() override {}
  void SetMasterVolume(uint8_t volume) override { volume_ = volume; }
  [[nodiscard]] uint8_t MasterVolume() const override { return volume_; }

 private:
  std::filesystem::path directory_;
  SoundSettings settings_;
  uint8_t volume_ = 64;
};

}  // namespace vk::platform::player
