#pragma once
// A fixture issue laid out for whole runs, and the steps every journey
// shares: the way into the menu and the way out through the exit button.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "display/text_renderer.h"
#include "menu/event_code.h"
#include "menu/hit_test.h"
#include "menu/input.h"
#include "menu/menu_page.h"
#include "support/menu_machine.h"

namespace vk::test {

// Rows of the fixture's pages, as the journeys click them.
inline constexpr int kHeadingRow = 1;   // page 0
inline constexpr int kPictureRow = 9;   // page 0
inline constexpr int kArticleRow = 5;   // page 1
inline constexpr int kGalleryRow = 31;  // page 2
inline constexpr int kFileRow = 13;     // page 0

// The pointer's pixel for a row of the current page, and for a button.
inline std::pair<int, int> RowPixel(int row) {
  return {row < 20 ? 100 : 400, 96 + (row % 20) * 16 + 5};
}
inline std::pair<int, int> ButtonPixel(int index) {
  return {menu::kButtons[index].left + 30, 440};
}

// The steps every journey takes, on whatever issue the program runs.
class JourneyBase : public testing::Test {
 protected:
  // The issue's font, for reading the screen.
  virtual std::span<const uint8_t> Font() = 0;

  // Splash ended by a click, then the title picture until Enter (a click
  // still held when the menu comes would open what lies under it).
  void IntoTheMenu() {
    m.Until([this] { return m.PictureShown(); }).Then([this] { splashFrame = m.Frame().pixels; });
    m.Buttons(menu::kLeftButton);
    m.When([this] { return m.WaitingPictureShown(); },
           [this] {
             titleFrame = m.Frame().pixels;
             m.machine.SetMouseButtons(0);
           });
    m.Key(menu::kScanEnter);
    m.Until([this] { return m.MenuShown(); });
  }
  void Click(int x, int y, uint8_t button = menu::kLeftButton) {
    m.MoveTo(x, y).Wait(2).Buttons(button).Wait(3).Buttons(0).Wait(2);
  }
  void ClickButton(int index, uint8_t button = menu::kLeftButton) {
    const auto [x, y] = ButtonPixel(index);
    Click(x, y, button);
  }
  void ClickRow(int row) {
    const auto [x, y] = RowPixel(row);
    Click(x, y);
  }
  void OutThroughTheExitButton() {
    ClickButton(6);
    m.Until([this] { return m.PictureShown(); }).Then([this] { closingFrame = m.Frame().pixels; });
  }
  // Clicks a picture entry; `shown` gets the picture as the view shows it.
  void OpenPicture(int row, std::vector<uint8_t>& shown) {
    const auto [x, y] = RowPixel(row);
    m.MoveTo(x, y).Wait(2).Buttons(menu::kLeftButton);
    m.When([this] { return m.WaitingPictureShown(); },
           [this, &shown] {
             shown = m.Frame().pixels;
             m.machine.SetMouseButtons(0);
           });
  }
  // Runs when the steps laid out so far have run.
  void Check(std::function<void()> check) { m.Then(std::move(check)); }

  // Whether the page counter of the header line shows `page` (counted
  // from 1): its two digit cells hold the glyphs in the header colour.
  bool HeaderShows(const std::vector<uint8_t>& frame, int page) {
    const std::string digits = {static_cast<char>('0' + page / 10), static_cast<char>('0' + page % 10)};
    for (int d = 0; d < 2; ++d) {
      const int x0 = (menu::kHeaderLineColumn + 34 + d) * 8;
      const int y0 = menu::kHeaderLineRow * 16;
      for (int row = 0; row < 16; ++row) {
        const uint8_t bits = Font()[static_cast<uint8_t>(digits[d]) * 16 + row];
        for (int bit = 0; bit < 8; ++bit) {
          const bool set = (bits & (0x80 >> bit)) != 0;
          const uint8_t pixel = frame[(y0 + row) * 640 + x0 + bit];
          if (set != (pixel == display::kHeaderLineColour)) return false;
        }
      }
    }
    return true;
  }

  MenuMachine m;
  std::vector<uint8_t> splashFrame, titleFrame, closingFrame;
};

// The fixture issue: a heading, a picture and a file entry on page 1, an
// article on page 2 and a small picture on page 3.
class JourneyTest : public JourneyBase {
 protected:
  JourneyTest() {
    m.AddStartUpPieces();
    m.issue.SetMenuItem(0, 0, "", 0, 0);
    m.issue.SetMenuItem(0, kHeadingRow,
                        "\x01"
                        "FIXTURE",
                        0, 0);
    picture = PatternImage(640, 480, 7);
    picturePcx = WritePcx(picture);
    m.issue.SetMenuItem(0, kPictureRow, "Kep / GRAFIKA", 2, m.issue.AddPiece(picturePcx));
    article = std::vector<uint8_t>(5000);
    for (size_t i = 0; i < article.size(); ++i) article[i] = static_cast<uint8_t>(i * 7 % 251);
    m.issue.SetMenuItem(1, kArticleRow, "Cikk / SZERZO", 1, m.issue.AddPiece(article, true));
    gallery = WritePcx(PatternImage(320, 200, 9));
    m.issue.SetMenuItem(2, kGalleryRow, "Galeria / GRAFIKA", 2, m.issue.AddPiece(gallery));
    fileContent = std::vector<uint8_t>(3000, 'F');
    m.issue.SetMenuItem(0, kFileRow, "OLVASSEL.TXT", 3, m.issue.AddPiece(fileContent));
  }

  std::span<const uint8_t> Font() override { return m.issue.font; }

  PcxImage picture;
  std::vector<uint8_t> picturePcx, article, gallery, fileContent;
};

}  // namespace vk::test
