#include "main/standins.h"

#include "display/chipset_table.h"
#include "main/program.h"

namespace vk::standins {

namespace {

constexpr uint8_t kVesaChipsetId = 1;

}  // namespace

void LoadSettings(Program& program) {
  const auto& row = display::kChipsetTable[kVesaChipsetId];
  program.banks.SetChipsetId(kVesaChipsetId);
  program.banks.SetModeWords({row.modeWord640x480, row.modeWord640x400, row.modeWord800x600});
  program.music.musicEnabled = 0;
}

void MusicMenu(Program& program) {
  program.pictureViews.ShowPictureWaiting(program.issue.resources.musicMenuPicture);
}

}  // namespace vk::standins
