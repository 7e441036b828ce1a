#include <gtest/gtest.h>

#include <string>

#include "vkissue/lib/article_layout.h"
#include "vkissue/lib/charset.h"

namespace vk::issue {
namespace {

struct Layout {
  std::string markup;
  uint16_t base;
  std::vector<std::string> warnings;  // each the start of one, in order
  bool endsEarly = false;             // as the manifest's article row says
};

// Records: 0 is 200 x 20, 1 is 10 x 100, 2 is 601 x 10.
const PictureSize kPictures[] = {{200, 20}, {10, 100}, {601, 10}};

const Layout kLayouts[] = {
    {"{h}Cím{/h}\n\tTab\n" + std::string(80, 'x') + "\n{pic:A}\n", 0, {}},
    {std::string(81, 'x') + "\n" + std::string(72, 'y') + "\tz\n",
     0,
     {"a.txt:1: 81 columns", "a.txt:2: 81 columns"}},
    // Line length 54 (escape included): x 456, and 456 + 200 > 640.
    {"ok\n" + std::string(52, ' ') + "{pic:A}\n",
     0,
     {"a.txt:2: inline picture 0 at x 456 is 200 pixels wide"}},
    {std::string(50, ' ') + "{pic:A}\n", 0, {}},  // x 440: ends at the right edge
    {"{pic:B}\n", 1, {"a.txt:1: inline picture 2 at x 40 is 601 pixels wide"}},
    {"{pic:Z}\n", 0, {}},  // beyond the table: the build refuses it elsewhere
    // Line 19 of a page is row 24, y 384: 100 lines high reaches 484.
    {std::string(18, '\n') + "{pic:B}\n" + std::string(19, '\n') + "{pic:B}\n",
     0,
     {"a.txt:19: inline picture 1 at y 384 is 100 pixels high", "a.txt:39: inline picture 1 at y 384"}},
    {"one\n{00}two\nthree{1A}\nnever{FF}\n",
     0,
     {"a.txt:2: the byte 00h ends the line", "a.txt:4: the byte 1Ah ends the article"}},
    // An end the manifest marks as meant is no warning; one it marks but
    // the text lacks is.
    {"one\n{00}two\nthree{FF}\n", 0, {"a.txt:2: the byte 00h ends the line"}, true},
    {"one\ntwo\n", 0, {"a.txt: \"endsEarly\" is set, but no FFh or 1Ah ends the article"}, true},
};

TEST(ArticleLayout, WarnsOfWhatTheViewerShowsOddly) {
  for (const Layout& c : kLayouts) {
    SCOPED_TRACE(c.markup);
    const std::vector<uint8_t> text = EncodeMarkup(c.markup, "a.txt", TextShape::kLines);
    const std::vector<std::string> warnings =
        ArticleLayoutWarnings(text, "a.txt", c.base, kPictures, c.endsEarly);
    ASSERT_EQ(warnings.size(), c.warnings.size()) << (warnings.empty() ? "" : warnings[0]);
    for (size_t i = 0; i < warnings.size(); ++i)
      EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << warnings[i];
  }
}

}  // namespace
}  // namespace vk::issue
