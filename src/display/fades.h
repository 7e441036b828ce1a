#pragma once
// The fades between screens: the DAC stepped entry by entry from the
// WorkingPalette down to black, or from black up to it, in 64 steps.

#include <cstdint>

#include "display/banks.h"
#include "display/palette.h"
#include "platform/api/pc.h"

namespace vk::display {

inline constexpr int kFadeSteps = 64;
// The original waited a few turns of an empty loop after every entry; one
// pause after each step's 256 entries stands in for them, so that a whole
// fade lasts about 0.7 s. A step that nothing on screen can show is written
// without the pause: one that changes no value, or any step over a screen
// the mode set left cleared while entry 0 stays black (the fade before the
// first picture).
inline constexpr uint32_t kFadeStepPauseUs = 11'000;

class Fades {
 public:
  Fades(platform::Pc& pc, Palettes& palettes, const Banks& banks)
      : pc_(pc), palettes_(palettes), banks_(banks) {}

  // DAC and FadePalette end all 0; the WorkingPalette is left as it was.
  void FadeOut();
  // DAC and FadePalette end equal to the WorkingPalette.
  void FadeIn();

  [[nodiscard]] const Palette& FadePalette() const { return fadePalette_; }

 private:
  // Every pixel of a cleared screen shows entry 0, which a fade towards or
  // from a black entry 0 never lights.
  [[nodiscard]] bool Unseen() const;
  void WriteStep(bool changed);

  platform::Pc& pc_;
  Palettes& palettes_;
  const Banks& banks_;
  Palette fadePalette_{};
};

}  // namespace vk::display
