#include "main/standins.h"

#include "main/program.h"

namespace vk::standins {

void LoadArticle(Program&, const menu::MenuItem&) {}

void ViewArticle(Program& program) {
  program.menuPage.DrawMenuPage();
}

void MusicMenu(Program& program) {
  program.pictureViews.ShowPictureWaiting(program.issue.resources.musicMenuPicture);
}

}  // namespace vk::standins
