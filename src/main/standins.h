#pragma once
// Stand-ins for the article reader's two steps: each does the least that
// lets the menu run, and goes when the reader takes over the call.

#include "menu/menu_item.h"

namespace vk {
class Program;
}

namespace vk::standins {

// For LoadArticle: nothing is loaded.
void LoadArticle(Program& program, const menu::MenuItem& article);
// For ViewArticle: straight back to the menu page.
void ViewArticle(Program& program);

}  // namespace vk::standins
