#pragma once
// Text on the graphics screen: 8 x 16 glyphs of the issue's font, drawn
// transparently in one colour straight into the banked video memory.

#include <cstdint>
#include <functional>
#include <span>

#include "data/issue_data.h"
#include "display/banks.h"

namespace vk::display {

inline constexpr int kTextColumns = 80;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Colours of the text on the menu and article screens.
inline constexpr uint8_t kMenuTitleColour = 0x4A;
inline constexpr uint8_t kHeadingColour = 0x0C;
inline constexpr uint8_t kHeaderLineColour = 0x7C;

// DrawString's control bytes.
inline constexpr uint8_t kEndOfString = 0x00;
inline constexpr uint8_t kHeadingOn = 0x01;
inline constexpr uint8_t kHeadingOff = 0x02;
inline constexpr uint8_t kTab = 0x09;
inline constexpr uint8_t kInlinePictureEscape = 0xE1;
inline constexpr int kTabColumns = 8;

// What an inline-picture escape draws: the picture `letter` names, its
// records counted from `pictureBase` of the inline-picture table. The reader
// wires it; until then an escape draws nothing.
using InlinePictureHook = std::function<void(uint8_t letter, uint16_t pictureBase)>;

class TextRenderer {
 public:
  TextRenderer(const data::IssueData& issue, Banks& banks) : issue_(issue), banks_(banks) {}

  // One glyph with its top left corner at (x, y); only set bits are drawn.
  // Every pixel lands at its own linear address, across banks; what falls
  // beyond the video memory is dropped.
  void DrawGlyph(uint8_t code, uint8_t colour, int x, int y);
  // `text` up to its 00h (or its end) from text cell (column, row) on.
  // An E1h escape hands its letter and `pictureBase` to the inline hook.
  void DrawString(std::span<const uint8_t> text, int column, int row, uint8_t colour,
                  uint16_t pictureBase = 0);
  // The 40 titles of a menu page, in two columns of 20.
  void DrawMenuTitles(int page);

  void SetInlinePictureHook(InlinePictureHook hook) { inlinePicture_ = std::move(hook); }

  // One value for the whole program, kept from one string to the next.
  uint8_t savedColour = 0;

 private:
  const data::IssueData& issue_;
  Banks& banks_;
  InlinePictureHook inlinePicture_;
};

}  // namespace vk::display
