/*
 * Each step moves every value in fadePalette_ at most one nearer its end and then sends the whole
 * copy to the DAC. The working palette is only read, so a fade out can be followed by a fade in to
 * the same colours. As DAC values stop at 63, 64 steps are enough for any of them.
 */
#include "display/fades.h"

namespace vk::display {

void Fades::FadeOut() {
  fadePalette_ = palettes_.workingPalette;
  for (int step = 0; step < kFadeSteps; ++step) {
    bool changed = false;
    for (uint8_t& value : fadePalette_) {
      // A value of 10 is black after ten steps and stays there while brighter ones go on falling.
      if (value != 0) {
        --value;
        changed = true;
      }
    }
    WriteStep(changed);
  }
}

void Fades::FadeIn() {
  const Palette& target = palettes_.workingPalette;
  fadePalette_.fill(0);
  for (int step = 0; step < kFadeSteps; ++step) {
    bool changed = false;
    for (size_t i = 0; i < kPaletteBytes; ++i) {
      if (fadePalette_[i] < target[i]) {
        ++fadePalette_[i];
        changed = true;
      }
    }
    WriteStep(changed);
  }
}

bool Fades::Unseen() const {
  const Palette& palette = palettes_.workingPalette;
  return banks_.ScreenCleared() && palette[0] == 0 && palette[1] == 0 && palette[2] == 0;
}

// One index write and three data writes per entry, as the fade steps them.
void Fades::WriteStep(bool changed) {
  platform::Pc& pc = pc_;
  for (size_t entry = 0; entry < kPaletteBytes / 3; ++entry) {
    pc.Out8(kDacWriteIndex, static_cast<uint8_t>(entry));
    pc.Out8(kDacData, fadePalette_[entry * 3]);
    pc.Out8(kDacData, fadePalette_[entry * 3 + 1]);
    pc.Out8(kDacData, fadePalette_[entry * 3 + 2]);
  }
  if (changed && !Unseen()) pc.Pause(kFadeStepPauseUs);
}

}  // namespace vk::display
