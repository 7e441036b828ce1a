#include "main/standins.h"

#include "main/program.h"

namespace vk::standins {

void MusicMenu(Program& program) {
  program.pictureViews.ShowPictureWaiting(program.issue.resources.musicMenuPicture);
}

}  // namespace vk::standins
