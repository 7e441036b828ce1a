#pragma once
// The MOD player kit the program links against, as far as the program uses
// it. The virtual PC provides one over libxmp.

#include <cstdint>

namespace vk::platform {

// The player's own setting words. The program copies the four stored ones in
// before every start and copies them out after SoundSetup.
struct SoundSettings {
  uint16_t rateDivisor = 75;  // output rate = 1,193,180 / rateDivisor Hz
  uint16_t dmaChannel = 1;
  uint16_t irqNumber = 7;
  uint16_t soundDevice = 0;   // 1..8 as SoundSetup lists them
  uint16_t portBase = 0x220;  // not stored by the program
};

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  virtual SoundSettings& Settings() = 0;

  // The interactive device/port/IRQ/rate dialogue on the text screen.
  virtual void SoundSetup() = 0;
  virtual void InitDevice() = 0;
  // Reads a module file of the current directory; false when it cannot.
  virtual bool LoadModule(const char* fileName) = 0;
  // Plays the loaded module from its first position, looping for ever.
  virtual void StartPlayback() = 0;
  virtual void StopPlayback() = 0;
  virtual void FreeModule() = 0;

  // 0..64; the one value the program changes while the player plays.
  virtual void SetMasterVolume(uint8_t volume) = 0;
  [[nodiscard]] virtual uint8_t MasterVolume() const = 0;
};

}  // namespace vk::platform
