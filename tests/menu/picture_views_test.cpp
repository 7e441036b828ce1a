/*
 * Shows PCX pictures from the archive on the virtual PC through the three views (backdrop, waiting
 * and timed) and checks pixels, DAC, BIOS calls, timing and pointer flags. A view runs to its end
 * inside one call, so the tests look at the screen in mid-view through the beforeCall hook, which
 * fires on the interrupts the view makes. For the waiting view the expected pixels come from
 * ImageMagick, a decoder independent of the program. Input that ends a wait has to be set before
 * the view is called.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/dcl/implode.h"
#include "display/banks.h"
#include "display/fades.h"
#include "display/video_mode.h"
#include "menu/picture_views.h"
#include "platform/api/termination.h"
#include "support/file_bytes.h"
#include "support/pcx_writer.h"
#include "support/program_machine.h"

namespace vk::menu {
namespace {

using display::kBankBytes;
using display::kDacWriteIndex;
using display::kFadeStepPauseUs;
using display::kFadeSteps;
using display::kResolution640x480;
using test::ProgramMachine;
using test::Service;
using test::WriteBytes;

// Functions of the mouse driver, passed in AX: 2 hides the cursor, 3 reads the position and
// buttons.
constexpr uint16_t kMouseHide = 2;
constexpr uint16_t kMouseRead = 3;
constexpr uint8_t kChipsetEverex = 12;

// ImageMagick's reading of a PCX file, as palette indices of `palette`.
std::vector<uint8_t> DecodedByImageMagick(const std::filesystem::path& pcx,
                                          const std::array<uint8_t, 768>& palette) {
  // The raw output is three bytes a pixel with no header, written next to the input, so the
  // directory of `pcx` must be writable.
  const auto rgb = pcx.parent_path() / "decoded.rgb";
  const std::string command = "/usr/bin/convert '" + pcx.string() + "' -depth 8 'rgb:" + rgb.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(rgb, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Turns a colour back into its index. The palette's colours must all differ: of two equal ones
  // the later index would win and the pixels of the earlier one would compare wrong.
  std::map<uint32_t, uint8_t> index;
  for (int i = 0; i < 256; ++i) {
    index[static_cast<uint32_t>(palette[i * 3] << 16 | palette[i * 3 + 1] << 8 | palette[i * 3 + 2])] =
        static_cast<uint8_t>(i);
  }
  std::vector<uint8_t> indices;
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    // A colour that is not in the palette makes at() throw, which ends the test instead of passing
    // a wrong index on.
    indices.push_back(index.at(static_cast<uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2])));
  }
  return indices;
}

// The VGA DAC keeps six bits a component, so the file's 8-bit values lose their low two: 255
// becomes 63, and 7 becomes 1.
std::array<uint8_t, 768> DacValues(const std::array<uint8_t, 768>& palette) {
  std::array<uint8_t, 768> dac;
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(palette[i] >> 2);
  return dac;
}

// What is up when the waiting view hides the driver's cursor: the picture
// is drawn and the wait for an event is about to begin.
struct Shown {
  std::vector<uint8_t> frame;
  std::array<uint8_t, 768> dac{};
  std::vector<uint8_t> memory;
};

// Installs a hook that copies the screen at the first cursor hide and ignores later ones, an empty
// frame meaning that nothing is captured yet. The hook holds references, so `shown` must live as
// long as the hook can fire; assigning {} to it arms the capture again.
void CaptureWhenTheCursorIsHidden(ProgramMachine& m, Shown& shown) {
  m.pc.beforeCall = [&m, &shown](const test::InterruptCall& call) {
    if (call.service != Service::MouseDriver || call.in.ax != kMouseHide || !shown.frame.empty()) return;
    shown.frame = m.Frame().pixels;
    shown.dac = m.Dac();
    shown.memory = m.VideoMemory();
  };
}

// A picture as a file, and what ImageMagick reads in it.
struct DecodedFixture {
  test::PcxImage image;
  std::vector<uint8_t> pcx;
  std::vector<uint8_t> expected;
};

// Builds a 640-pixel-wide picture from the seed, encodes it and has ImageMagick decode the file.
// The file is needed only until the decoder has run; the result carries all its data in memory.
DecodedFixture Fixture(int height, uint32_t seed) {
  DecodedFixture f{test::PatternImage(640, height, seed), {}, {}};
  f.pcx = test::WritePcx(f.image);
  test::TempDirectory scratch;
  WriteBytes(scratch.path / "picture.pcx", f.pcx);
  f.expected = DecodedByImageMagick(scratch.path / "picture.pcx", f.image.palette);
  return f;
}

TEST(ShowPictureWaiting, ShowsWhatImageMagickDecodesOnEveryChipset) {
  const DecodedFixture full = Fixture(480, 11);
  // First makes sure that the PCX writer and ImageMagick agree, so that a mismatch further down
  // points at the program and not at the fixture.
  ASSERT_EQ(full.expected, full.image.pixels);
  // The Everex sequence carries two bank bits, so its bank 4 is bank 0 again:
  // there the picture has 360 lines, so that even its tail (the palette,
  // decoded as pixels and runs) ends in bank 3.
  const DecodedFixture fourBanks = Fixture(360, 12);
  // At 64 KB a bank, 360 lines take 230,400 of the 262,144 bytes in four banks, which leaves
  // 31,744 for the tail.
  ASSERT_EQ(fourBanks.expected, fourBanks.image.pixels);

  for (uint8_t chipset = 0; chipset < 22; ++chipset) {
    SCOPED_TRACE(testing::Message() << "chipset " << int{chipset});
    const DecodedFixture& f = chipset == kChipsetEverex ? fourBanks : full;
    ProgramMachine m;
    const uint32_t offset = m.issue.AddPiece(f.pcx);
    Program& program = m.Start(chipset);
    program.videoMode.SetVideoMode(kResolution640x480);
    Shown shown;
    CaptureWhenTheCursorIsHidden(m, shown);
    m.machine.SetMouseButtons(1);  // the event that ends the wait
    program.pictureViews.ShowPictureWaiting(offset);

    // Guards the comparison below from running past the frame. With the 360-line picture only the
    // first 230,400 pixels are compared, as the screen has more lines than the picture.
    ASSERT_GE(shown.frame.size(), f.expected.size());
    EXPECT_TRUE(std::equal(f.expected.begin(), f.expected.end(), shown.frame.begin()));
    EXPECT_EQ(shown.dac, DacValues(f.image.palette));
    EXPECT_FALSE(program.pointerFlags.clickAnywhere);
    EXPECT_FALSE(program.pointerFlags.pointerFrozen);
  }
}

TEST(PictureViews, DrawBehindAFadeAndADarkScreen) {
  ProgramMachine m;
  const uint32_t offset = m.issue.AddPiece(test::WritePcx(test::PatternImage(640, 480, 3)));
  Program& program = m.Start(1);
  program.videoMode.SetVideoMode(kResolution640x480);
  // Drops the trace of the mode set, so that the first port write and BIOS call recorded belong to
  // the view.
  m.pc.Clear();
  program.pointerFlags.saveUnderInvalid = false;
  bool clickAnywhereWhileShown = false;
  bool frozenWhileShown = false;
  m.pc.beforeCall = [&](const test::InterruptCall& call) {
    // The flags are sampled in mid-view because the view puts them back before it returns.
    // frozenWhileShown starts false, so its expectation also shows that the hook ran.
    if (call.service == Service::MouseDriver && call.in.ax == kMouseHide) {
      clickAnywhereWhileShown = program.pointerFlags.clickAnywhere;
      frozenWhileShown = program.pointerFlags.pointerFrozen;
    }
  };
  program.pictureViews.ShowPictureBackdrop(offset);

  // The fade to black came first, from the MenuPalette, then the screen went dark.
  ASSERT_GE(m.pc.portWrites.size(), 4u);
  EXPECT_EQ(m.pc.portWrites[0], (test::PortWrite{kDacWriteIndex, 0, false}));
  EXPECT_EQ(m.pc.portWrites[1].value, 0x00);
  std::vector<uint16_t> bios;
  for (const auto& call : m.pc.calls) {
    // 0x4F05 is the VESA bank switch, made as often as the drawing crosses banks; without it only
    // the screen going off and on remains, and no mode set.
    if (call.service == Service::VideoBios && call.in.ax != 0x4F05) bios.push_back(call.in.ax);
  }
  EXPECT_EQ(bios, (std::vector<uint16_t>{0x1201, 0x1200}));
  EXPECT_FALSE(clickAnywhereWhileShown);
  EXPECT_TRUE(frozenWhileShown);
  EXPECT_FALSE(program.pointerFlags.pointerFrozen);
  EXPECT_TRUE(program.pointerFlags.saveUnderInvalid);
}

TEST(PictureViews, ASmallPictureTurnsTheSmallModeOnAndTheWaitingViewBackOff) {
  test::PcxImage small = test::PatternImage(320, 200, 5);
  ProgramMachine m;
  const uint32_t offset = m.issue.AddPiece(test::WritePcx(small));
  Program& program = m.Start(16);
  program.videoMode.SetVideoMode(kResolution640x480);
  m.pc.Clear();
  Shown shown;
  CaptureWhenTheCursorIsHidden(m, shown);
  m.machine.SetMouseButtons(1);

  program.pictureViews.ShowPictureBackdrop(offset);
  EXPECT_EQ(m.Frame().width, 320);
  EXPECT_TRUE(m.Frame().pixels == small.pixels);
  EXPECT_EQ(m.pc.CallsOf(Service::VideoBios, 0x0069).size(), 0u);  // the backdrop leaves mode 13h on

  m.pc.Clear();
  // Arms the capture again, so that the frame compared next comes from the waiting view and not
  // from the backdrop.
  shown = {};
  program.pictureViews.ShowPictureWaiting(offset);
  EXPECT_TRUE(shown.frame == small.pixels);
  EXPECT_EQ(m.pc.CallsOf(Service::VideoBios, 0x0013).size(), 1u);
  // On this chipset the 640 x 480 mode comes from the plain BIOS mode call, AH 0 with mode 0x69;
  // chipset 1 in the timed test uses 0x4F02.
  EXPECT_EQ(m.pc.CallsOf(Service::VideoBios, 0x0069).size(), 1u);
  EXPECT_EQ(m.Frame().width, 640);
}

TEST(PictureViews, A350LinePictureIsClearedFromLine349Down) {
  // A PCX header stores the number of the last line, which is 350 for a picture of 351 lines.
  test::PcxImage image = test::PatternImage(640, 351, 9);
  // With every pixel odd, a zero in video memory can only come from the clearing.
  for (auto& p : image.pixels) p = static_cast<uint8_t>(p | 1);  // never 0
  ProgramMachine m;
  const uint32_t offset = m.issue.AddPiece(test::WritePcx(image));
  Program& program = m.Start(3);
  program.videoMode.SetVideoMode(kResolution640x480);
  program.pictureViews.ShowPictureBackdrop(offset);
  const auto memory = m.VideoMemory();
  const size_t line349 = 349 * 640;
  // Rows 0 to 348 keep the picture; rows 349 and 350 are in the file too, yet must read zero like
  // the memory after them.
  EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + line349, image.pixels.begin()));
  EXPECT_TRUE(std::all_of(memory.begin() + line349, memory.begin() + 5 * kBankBytes,
                          [](uint8_t p) { return p == 0; }));
}

TEST(ShowPictureTimed, WaitsNineTimesTwentyThreeRetracesUnlessAButtonIsDown) {
  struct Case {
    uint8_t buttons;
    bool keyPressed;
    size_t waits;
    uint64_t retraces;  // from the screen coming on to the last look at the buttons
  };
  // Nine waits of 23 retraces make 207. A button held from the start is seen at the first look,
  // after 23, and either button will do; a waiting key changes nothing.
  for (const Case c :
       {Case{0, false, 9, 207}, Case{0, true, 9, 207}, Case{1, false, 1, 23}, Case{2, false, 1, 23}}) {
    SCOPED_TRACE(testing::Message() << "buttons " << int{c.buttons} << " key " << c.keyPressed);
    ProgramMachine m;
    const uint32_t offset = m.issue.AddPiece(test::WritePcx(test::PatternImage(640, 480, 1)));
    Program& program = m.Start(1);
    program.videoMode.SetVideoMode(kResolution640x480);
    m.machine.SetMouseButtons(c.buttons);
    if (c.keyPressed) m.machine.PressKey(0x1C, 0x0D);
    uint64_t shownAtUs = 0;
    uint64_t lastButtonsUs = 0;
    m.pc.beforeCall = [&](const test::InterruptCall& call) {
      // Both times are overwritten at each match, so they end up holding the last screen-on and
      // the last look at the buttons.
      if (call.service == Service::VideoBios && call.in.ax == 0x1200) shownAtUs = m.host.NowUs();
      if (call.service == Service::MouseDriver && call.in.ax == kMouseRead) lastButtonsUs = m.host.NowUs();
    };
    program.pictureViews.ShowPictureTimed(offset);

    EXPECT_EQ(m.pc.CallsOf(Service::MouseDriver, kMouseRead).size(), c.waits);
    EXPECT_TRUE(m.pc.CallsOf(Service::KeyboardBios, 0x0100).empty());
    // The screen comes on at some point of a period; the first wait ends at
    // the next retrace, so the waits take between one period less and a
    // retrace's length more than their count.
    constexpr uint64_t kPeriodUs = 1'000'000 / 60;
    EXPECT_GE(lastButtonsUs - shownAtUs, (c.retraces - 1) * kPeriodUs);
    EXPECT_LE(lastButtonsUs - shownAtUs, c.retraces * kPeriodUs + kPeriodUs / 20 + 1);
    const auto shownUs = m.host.NowUs() - shownAtUs;
    // 3,450,000 us for nine waits and 383,333 for one. The lower limit allows for a first period
    // cut short, the upper one for the pauses of two fades.
    const uint64_t waitUs = c.waits * 23 * 1'000'000 / 60;
    EXPECT_GE(shownUs, waitUs - 20'000);
    EXPECT_LE(shownUs, waitUs + 2 * kFadeSteps * kFadeStepPauseUs);
    // The screen is left black in the 640 x 480 mode.
    EXPECT_EQ(m.pc.calls.back().in.ax, 0x4F02);
    const auto frame = m.Frame();
    EXPECT_EQ(frame.width, 640);
    // Black is judged through the palette, so a pixel may hold any index whose colour is black.
    EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(), [&frame](uint8_t p) {
      return frame.palette[p * 3] == 0 && frame.palette[p * 3 + 1] == 0 && frame.palette[p * 3 + 2] == 0;
    }));
    EXPECT_FALSE(program.pointerFlags.clickAnywhere);
    EXPECT_FALSE(program.pointerFlags.pointerFrozen);
  }
}

TEST(PictureViews, ABrokenOrShortStreamEndsWithAFailureNamingThePiece) {
  struct Case {
    const char* name;
    std::vector<uint8_t> piece;
    const char* message;
  };
  // The PCX header takes 128 bytes and the palette 768, together 896, so 895 is the longest piece
  // that is still too short.
  const auto shortPcx = dcl::Implode(std::vector<uint8_t>(895, 0x01));
  const Case cases[] = {
      {"bad dictionary size", {0x00, 0x07, 0x00, 0x00, 0x00, 0x00}, " does not decode: ExplodeBadDictSize"},
      {"too short for header and palette", shortPcx, " is too short for its header and palette"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramMachine m;
    // Stored as it stands, since the short piece is already imploded and the other must reach the
    // decoder unchanged.
    const uint32_t offset = m.issue.AddStoredBytes(c.piece);
    Program& program = m.Start(1);
    // The failure leaves the view as a ProgramExit exception, so coming back from the call is
    // itself an error.
    try {
      program.pictureViews.ShowPictureBackdrop(offset);
      ADD_FAILURE() << "returned";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, kFailureExitCode);
    }
    const std::string expected =
        "VK#04.EXE: the picture at archive offset " + std::to_string(offset) + c.message;
    EXPECT_NE(m.messages.str().find(expected), std::string::npos) << m.messages.str();
  }
}

}  // namespace
}  // namespace vk::menu
