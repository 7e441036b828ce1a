/*
 * Walks an article's text line by line as the viewer would and collects warnings. Each pass finds
 * where the line ends, measures its columns and pictures, then decides by the ending byte whether
 * to stop or go on.
 */
#include "vkissue/lib/article_layout.h"

namespace vk::issue {

namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEndMark = 0xFF;
constexpr uint8_t kEndOfText = 0x1A;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kHeadingOn = 0x01;
constexpr uint8_t kHeadingOff = 0x02;
constexpr uint8_t kPictureEscape = 0xE1;
constexpr size_t kLinesPerPage = 20;
constexpr int kFirstTextRow = 6;
constexpr int kScreenColumns = 80;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace

std::vector<std::string> ArticleLayoutWarnings(std::span<const uint8_t> text, const std::string& file,
                                               uint16_t base, std::span<const PictureSize> pictures,
                                               bool endsEarly) {
  std::vector<std::string> warnings;
  size_t line = 0;  // from 0, as the viewer counts them into pages
  // Reads line by reference, so each warning names the line being examined, counted from 1.
  auto warn = [&](const std::string& what) {
    warnings.push_back(file + ":" + std::to_string(line + 1) + ": " + what);
  };
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    while (end < text.size() && text[end] != kCarriageReturn && text[end] != 0 && text[end] != kEndMark &&
           text[end] != kEndOfText) {
      ++end;
    }
    int columns = 0;
    for (size_t i = start; i < end; ++i) {
      const uint8_t b = text[i];
      if (b == kTab) {
        // A flat 8 columns, not the distance to the next tab stop.
        columns += 8;
      } else if (b == kPictureEscape && i + 1 < end) {
        // The byte after the escape picks the picture and takes no column; 'A' is the article's
        // first, so base 5 and 'C' give record 7.
        const size_t record = base + static_cast<uint8_t>(text[++i] - 'A');
        if (record >= pictures.size()) continue;
        const PictureSize& size = pictures[record];
        const size_t lineLength = end - start;
        // Placed by the whole line's length, control bytes included, not by where the escape
        // stands: 10 bytes give x 104, so up to 536 pixels fit.
        const auto x = static_cast<int>(8 * (lineLength + 3));
        const auto y = static_cast<int>(16 * (kFirstTextRow + line % kLinesPerPage));
        if (x + size.width > kScreenWidth) {
          warn("inline picture " + std::to_string(record) + " at x " + std::to_string(x) + " is " +
               std::to_string(size.width) + " pixels wide: its rows run on into the next screen lines");
        }
        if (y + size.height > kScreenHeight) {
          warn("inline picture " + std::to_string(record) + " at y " + std::to_string(y) + " is " +
               std::to_string(size.height) + " pixels high: it runs below the screen");
        }
      } else if (b != kHeadingOn && b != kHeadingOff) {
        ++columns;
      }
    }
    if (columns > kScreenColumns) {
      warn(std::to_string(columns) + " columns: the line runs on into the next screen line");
    }
    // The last line needs no ending byte; it has been measured by now.
    if (end == text.size()) break;
    if (text[end] == kEndMark || text[end] == kEndOfText) {
      if (!endsEarly) {
        warn(std::string("the byte ") + (text[end] == kEndMark ? "FFh" : "1Ah") +
             " ends the article for the viewer; what follows is never shown");
      }
      return warnings;
    }
    if (text[end] == 0) warn("the byte 00h ends the line for the viewer, and the byte after it is skipped");
    // Steps over the ending byte and the one after it, such as the line feed after a carriage
    // return. start may pass the text's end, which ends the loop.
    start = end + 2;
    ++line;
  }
  if (endsEarly) warnings.push_back(file + ": \"endsEarly\" is set, but no FFh or 1Ah ends the article");
  return warnings;
}

}  // namespace vk::issue
