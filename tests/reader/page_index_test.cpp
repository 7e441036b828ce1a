/*
 * Checks where an article's text is cut into pages and how the status line shows the page count.
 * BuildPageIndex gets plain byte vectors here, with Text adding the end mark, so no machine runs.
 * Pages count from 0 in the index and from 1 in the counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/page_index.h"
#include "reader/status_line.h"
#include "reader_machine.h"

namespace vk::reader {
namespace {

using test::Lines;

std::vector<uint8_t> Text(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(kEndMark);
  return bytes;
}

TEST(BuildPageIndex, StartsEachPageBehindTheTwentiethLineEnd) {
  const std::string twenty = Lines(20);
  const PageIndex index = BuildPageIndex(Text(twenty + Lines(20) + "x\r\n"));
  EXPECT_EQ(index.lastPage, 2);
  EXPECT_EQ(index.pageStarts[0], 0);
  EXPECT_EQ(index.pageStarts[1], twenty.size());
  EXPECT_EQ(index.pageStarts[2], 2 * twenty.size());
}

TEST(BuildPageIndex, StopsAtTheFirstEndMarkAndAtTheTextsEnd) {
  std::string text = Lines(30);
  text[Lines(22).size() + 2] = '\xFF';  // inside line 23
  EXPECT_EQ(BuildPageIndex(Text(text)).lastPage, 1);
  // Leftovers behind the EndMark of a shorter text never count.
  std::vector<uint8_t> buffer = Text(Lines(20));
  const std::string old = Lines(40);
  buffer.insert(buffer.end(), old.begin(), old.end());
  EXPECT_EQ(BuildPageIndex(buffer).lastPage, 0);
  // A buffer without an EndMark ends where it ends.
  const std::string unmarked = Lines(40);
  // The fortieth line end has no text behind it, so it starts no third page.
  EXPECT_EQ(BuildPageIndex(std::vector<uint8_t>(unmarked.begin(), unmarked.end())).lastPage, 1);
}

TEST(BuildPageIndex, ACrRightBeforeTheEndMarkStartsNoPageInTheLeftovers) {
  std::vector<uint8_t> buffer = Text(Lines(19) + "last\r");
  buffer.push_back('x');  // a leftover byte two behind the CR
  // The CR is the twentieth line end, and a page start two bytes behind it would be the x past the
  // end mark.
  EXPECT_EQ(BuildPageIndex(buffer).lastPage, 0);
}

TEST(BuildPageIndex, KeepsFiftyPagesOfALongerArticle) {
  const PageIndex index = BuildPageIndex(Text(Lines(1100)));
  EXPECT_EQ(index.lastPage, kMaxPages - 1);
  // 1100 lines would fill 55 pages; the last one kept starts behind 49 * 20 = 980 lines.
  EXPECT_EQ(index.pageStarts[49], Lines(980).size());
}

TEST(StatusLine, HoldsTheTitleAndTwoDigitCounters) {
  std::array<uint8_t, data::kMenuTitleBytes> title{};
  title.fill('T');
  StatusLine line = MakeStatusLine(title);
  EXPECT_EQ(std::string(line.begin(), line.end() - 1), std::string(31, 'T') + std::string(10, ' ') + "00/00");
  EXPECT_EQ(line.back(), 0);
  SetPageCounter(line, 0, 25);
  // The counter sits behind 31 title characters and 10 blanks, at offset 41.
  EXPECT_EQ(std::string(line.begin() + 41, line.end() - 1), "01/26");
  SetPageCounter(line, 49, 49);
  EXPECT_EQ(std::string(line.begin() + 41, line.end() - 1), "50/50");
}

}  // namespace
}  // namespace vk::reader
