/*
 * Extends the menu machine with a font whose glyphs can be read back, an article in a fixed menu
 * row, and helpers that click buttons and read the screen. Clicks are queued, not carried out at
 * once: the program takes them in while it idles, so a script is built before the call that runs
 * the viewer.
 */
#include "reader_machine.h"

#include "menu/hit_test.h"
#include "menu/menu_item.h"
#include "platform/api/termination.h"

namespace vk::test {

namespace {

constexpr int kMarkX = 639;
constexpr int kMarkY = 420;
constexpr uint8_t kMarkColour = 0xEE;
// Enough for any script here; past it the run is stuck in a loop.
constexpr int kMaxIdlePolls = 20'000;

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace

ReaderMachine::ReaderMachine() {
  for (size_t code = 0; code < 256; ++code) {
    std::fill_n(issue.font.begin() + code * 16, 16, 0);
    issue.font[code * 16] = static_cast<uint8_t>(code);
  }
  // The idle hook already set is wrapped, not replaced, so scripts still run. The count grows only
  // while no input is pending, and HostQuit then breaks out of a run that would wait forever.
  auto script = std::move(host.onIdle);
  host.onIdle = [this, script] {
    if (!InputPending() && ++idleAfterScript_ > kMaxIdlePolls) throw platform::HostQuit{};
    script();
  };
}

uint32_t ReaderMachine::AddArticle(std::string_view text, uint16_t pictureBase, std::string_view menuTitle) {
  const uint32_t offset = issue.AddPiece(Bytes(text));
  issue.SetMenuItem(0, kArticleRow, menuTitle, 1, offset, 0, pictureBase);
  return offset;
}

// The offset picks the text, but title and picture base come from the menu row, so pass what
// AddArticle returned.
void ReaderMachine::OpenArticle(uint32_t archiveOffset) {
  program().articleLoader.LoadArticle(archiveOffset);
  program().textViewer.OpenArticle(menu::MenuEntry(program().issue, 0, kArticleRow));
}

ReaderMachine& ReaderMachine::ClickButton(int index, uint8_t button) {
  MoveTo(menu::kButtons[index].left + 38, 450).Buttons(button).Wait(2).Buttons(0).Wait(2);
  return *this;
}

std::string ReaderMachine::ScreenText(int row, int column, int count, uint8_t colour) {
  const auto memory = VideoMemory();
  std::string text;
  for (int cell = column; cell < column + count; ++cell) {
    uint8_t code = 0;
    for (int pixel = 0; pixel < 8; ++pixel) {
      // For 'A', 0x41, pixels 1 and 7 are lit, giving 0x40 | 0x01.
      if (memory[static_cast<size_t>(row * 16 * 640 + cell * 8 + pixel)] == colour)
        code = static_cast<uint8_t>(code | (0x80 >> pixel));
    }
    text.push_back(static_cast<char>(code));
  }
  return text;
}

void ReaderMachine::MarkScreen() {
  const uint32_t at = kMarkY * 640 + kMarkX;
  // Byte 420 * 640 + 639 = 269,439 is offset 7,295 of bank 4.
  program().banks.WriteByte(at / 65536, static_cast<uint16_t>(at % 65536), kMarkColour);
  program().banks.InvalidateBank();
}

bool ReaderMachine::MarkStillShows() {
  return VideoMemory()[kMarkY * 640 + kMarkX] == kMarkColour;
}

std::vector<uint8_t> ReaderMachine::TextArea() {
  auto memory = VideoMemory();
  memory.resize(menu::kButtonRowTop * 640);
  return memory;
}

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::vector<uint8_t> InlinePicture(uint16_t width, uint16_t height, std::vector<uint8_t> pixels) {
  // Sizes are stored low byte first: 303 becomes 2F 01.
  pixels.insert(pixels.begin(), {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                 static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)});
  return pixels;
}

}  // namespace vk::test
