/*
 * Loads nothing; viewing an article just redraws the current menu page.
 */
#include "main/standins.h"

#include "main/program.h"

namespace vk::standins {

void LoadArticle(Program&, const menu::MenuItem&) {}

void ViewArticle(Program& program) {
  program.menuPage.DrawMenuPage();
}

}  // namespace vk::standins
