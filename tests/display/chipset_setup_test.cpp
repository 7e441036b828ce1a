// The first-run card choice on the virtual PC: each card profile seen by its
// probe, and the menu worked with keys on the text screen.

#include "display/chipset_setup.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "display/chipset_detect.h"
#include "display/chipset_table.h"
#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk::display {
namespace {

using platform::CardProfile;

// Keyboard scan codes, passed to PressKey as its first argument. The tests press 0x1E, the A key,
// as one the menu must ignore.
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kEsc = 0x01;

// Thrown by NextKey when the menu still waits after the last scripted key, so that a wrong key
// list fails the test instead of idling for ever.
struct OutOfKeys {};

// A newline at the very end adds no empty row, so a text screen gives 25 rows with or without one.
std::vector<std::string> Rows(const std::string& screen) {
  std::istringstream lines(screen);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

// What DetectChipset should report for one card. The VESA flag is expected to follow `vesaBios`
// alone, whatever chip is found, and `name` is empty where no chip is.
struct ProbeCase {
  CardProfile profile;
  bool vesaBios;
  uint8_t chip;
  uint8_t vesaFlag;
  const char* name;
};

TEST(DetectChipset, EachCardProfileIsSeenByItsProbe) {
  const ProbeCase cases[] = {
      {CardProfile::Vesa, true, kNoChipDetected, 1, ""},
      {CardProfile::Vesa, false, kNoChipDetected, 0, ""},
      {CardProfile::Trident, true, kTrident, 1, "TRIDENT 8900 or 9000"},
      {CardProfile::Paradise, false, kParadise, 0, "PARADISE"},
      {CardProfile::Ahead, true, kAhead, 1, "AHEAD"},
      {CardProfile::TsengEt4000, true, kTsengEt4000, 1, "TSENG ET-4000"},
      {CardProfile::TsengEt3000, false, kTsengEt3000, 0, "TSENG ET-3000"},
      {CardProfile::Realtek, true, kRealtek, 1, "REALTEK"},
  };
  for (const ProbeCase& c : cases) {
    fakes::FakeHost host;
    std::ostringstream messages;
    platform::VirtualPc pc(host, {.card = c.profile, .vesaBios = c.vesaBios, .messages = &messages});
    // Read before the detection, which may write this register while probing; the last check of
    // the loop compares against it.
    const uint8_t pixelMask = pc.In8(0x3C6);
    const Detection d = DetectChipset(pc);
    EXPECT_EQ(d.detectedChip, c.chip) << c.name;
    EXPECT_EQ(d.vesaFlag, c.vesaFlag) << c.name;
    EXPECT_EQ(DetectedChipName(d.detectedChip), c.name);
    EXPECT_EQ(pc.In8(0x3C6), pixelMask) << "the Trident probe restores the pixel mask";
  }
}

// A text cell is two bytes, the character and then its attribute, hence the + 1. Row 1, column 0
// is at (1 * 80 + 0) * 2 + 1 = 161.
uint8_t Attribute(platform::Pc& pc, int row, int column) {
  return pc.Peek(platform::kTextScreenSegment, static_cast<uint16_t>((row * 80 + column) * 2 + 1));
}

// Whether the screen shows a cursor: hiding it changes the frame.
bool CursorShows(platform::VirtualPc& pc) {
  // Video BIOS function 01h sets the cursor shape, and bit 5 of CH (0x20 here) hides it. The
  // cursor stays hidden afterwards, so a second call would return false: ask once, after
  // everything else on the screen has been checked.
  platform::Frame shown;
  pc.RenderFrame(shown);
  platform::Registers hide;
  hide.ax = 0x0100;
  hide.cx = 0x2000;
  pc.VideoBios(hide);
  platform::Frame hidden;
  pc.RenderFrame(hidden);
  return shown != hidden;
}

// Runs ChipsetSetup on `keys`, noting before each key which row is
// highlighted and what the screen shows.
class ChipsetSetupRun {
 public:
  explicit ChipsetSetupRun(CardProfile profile = CardProfile::Vesa)
      : pc_(host_, {.card = profile, .messages = &messages_}) {
    // The menu gets its keys only through this hook: each idle call of the host supplies one, so
    // the screen can be recorded between keys.
    host_.onIdle = [this] { NextKey(); };
  }

  // Returns the chipset id that ChipsetSetup chose. `highlights` and `screens` are not cleared, so
  // a second call on the same object would add to them; the tests make a new object for each key
  // list.
  uint8_t Run(std::vector<uint8_t> keys) {
    keys_.assign(keys.begin(), keys.end());
    return ChipsetSetup(pc_);
  }

  // One entry per key taken: the highlighted row before it (-1 for none or
  // more than one) and the screen then.
  std::vector<int> highlights;
  std::vector<std::string> screens;
  platform::VirtualPc& pc() { return pc_; }

 private:
  // The state is recorded before the key is pressed, so entry i shows the effect of keys 0 to i -
  // 1. The check for an empty queue comes first, so an idle call without a key adds no entry.
  void NextKey() {
    if (keys_.empty()) throw OutOfKeys{};
    highlights.push_back(HighlightedRow());
    screens.push_back(pc_.TextScreenUtf8());
    pc_.PressKey(keys_.front(), 0);
    keys_.pop_front();
  }

  // The row whose columns 0-29, and nothing else on the screen, carry the
  // highlight; -1 when that is not so.
  int HighlightedRow() {
    int found = -1;
    for (int row = 0; row < 25; ++row) {
      int lit = 0;
      for (int column = 0; column < 80; ++column) {
        if (Attribute(pc_, row, column) != 0x70) continue;
        if (column >= 30) return -1;
        ++lit;
      }
      if (lit == 0) continue;
      // Lit cells from column 30 on have already returned -1, so a count of 30 can only mean
      // columns 0 to 29 without a gap. A second lit row is refused here too.
      if (lit != 30 || found != -1) return -1;
      found = row;
    }
    return found;
  }

  // The host and the message stream are declared before the PC because its constructor is given
  // both; they are also destroyed after it.
  fakes::FakeHost host_;
  std::ostringstream messages_;
  platform::VirtualPc pc_;
  std::deque<uint8_t> keys_;
};

TEST(ChipsetSetup, ShowsTheListAndTheDetectionAndHighlightsThirtyColumns) {
  ChipsetSetupRun run(CardProfile::Trident);
  EXPECT_EQ(run.Run({kEnter}), 1);  // VESA on row 0
  const std::vector<std::string> rows = Rows(run.screens.at(0));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "          VESA" + std::string(66, ' '));
  EXPECT_EQ(rows[1], "          PARADISE" + std::string(22, ' ') + "DETECTED : " + std::string(29, ' '));
  EXPECT_EQ(rows[2].substr(51), "VESA" + std::string(25, ' '));
  EXPECT_EQ(rows[3].substr(0, 25), "          TSENG       ►");
  // Counted from the end because the arrow in this row takes three bytes in UTF-8 but one column,
  // which shifts every byte offset after it by two. Rows without an arrow can use plain offsets,
  // such as 51 in the row above.
  EXPECT_EQ(rows[3].substr(rows[3].size() - 29), "TRIDENT 8900 or 9000" + std::string(9, ' '));
  EXPECT_EQ(rows[24].substr(0, 16), "          COMPAQ");
  EXPECT_EQ(run.highlights.at(0), 0);
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(Attribute(run.pc(), 0, column), column < 30 ? 0x70 : 0x07) << column;
  }
  EXPECT_TRUE(CursorShows(run.pc()));
}

TEST(ChipsetSetup, UpAndDownHoldAtTheEndsAndBackReturnsToRowZeroWithTheDetection) {
  ChipsetSetupRun run(CardProfile::Paradise);
  // Key indexes for the checks below: 0 is Up, 1 to 25 Down, 26 to 46 Up, 47 the A key, 48 Enter,
  // 49 to 51 Down, 52 Enter on BACK, 53 to 58 Down, 59 Enter and 60 Esc. The 21 Ups lead from row
  // 24 to row 3.
  std::vector<uint8_t> keys = {kUp};
  keys.insert(keys.end(), 24, kDown);
  keys.push_back(kDown);                                   // on the last row
  keys.insert(keys.end(), 21, kUp);                        // to TSENG
  keys.push_back(0x1E);                                    // A: ignored
  keys.push_back(kEnter);                                  // the TSENG list
  keys.insert(keys.end(), {kDown, kDown, kDown, kEnter});  // BACK, held at its row
  keys.insert(keys.end(), 6, kDown);                       // to GENOA
  keys.insert(keys.end(), {kEnter, kEsc});
  EXPECT_EQ(run.Run(keys), 0) << "Esc in the GENOA list keeps PARADISE";

  const std::vector<int>& h = run.highlights;  // h[i]: before key i
  // Equal sizes mean that the menu took every key and ended on the last one. It is an ASSERT
  // because the checks below index up to entry 60.
  ASSERT_EQ(h.size(), keys.size());
  EXPECT_EQ(h[0], 0);
  EXPECT_EQ(h[1], 0) << "Up on row 0";
  EXPECT_EQ(h[25], 24);
  EXPECT_EQ(h[26], 24) << "Down on the last row";
  EXPECT_EQ(h[47], 3);
  EXPECT_EQ(h[48], 3) << "other keys";

  const std::vector<std::string> tseng = Rows(run.screens[49]);
  EXPECT_EQ(h[49], 0);
  EXPECT_EQ(tseng[0], "          TSENG ET-3000" + std::string(57, ' '));
  EXPECT_EQ(tseng[2], "          BACK        ►" + std::string(57, ' '));
  // The submenu has three rows; a blank fourth shows that the longer main list was cleared first.
  EXPECT_EQ(tseng[3], std::string(80, ' '));
  EXPECT_EQ(run.screens[49].find("DETECTED"), std::string::npos) << "no detection in a submenu";
  EXPECT_EQ(h[51], 2);
  EXPECT_EQ(h[52], 2) << "Down on BACK";

  const std::vector<std::string> back = Rows(run.screens[53]);
  EXPECT_EQ(h[53], 0) << "BACK highlights row 0";
  EXPECT_EQ(back[0].substr(0, 14), "          VESA");
  EXPECT_EQ(back[1].substr(40, 11), "DETECTED : ");
  EXPECT_EQ(back[2].substr(51, 4), "VESA");
  EXPECT_EQ(back[3].substr(back[3].size() - 29), "PARADISE" + std::string(21, ' '));
  EXPECT_EQ(h[59], 6);
  EXPECT_EQ(Rows(run.screens[60])[1].substr(0, 20), "          GENOA 7900");
}

TEST(ChipsetSetup, ChosenRowsAndEscapeGiveTheirChipsets) {
  struct Case {
    std::vector<uint8_t> keys;
    uint8_t chipsetId;
  };
  // 17 Downs reach row 17, yet the id expected is 16: ids are not row numbers. VESA on row 0
  // likewise gives 1, and row 9 followed by row 1 of its submenu gives 7.
  std::vector<uint8_t> s3(17, kDown);
  s3.push_back(kEnter);
  const Case cases[] = {
      {{kDown, kDown, kEnter}, 2},                        // TRIDENT
      {{kDown, kDown, kDown, kEnter, kDown, kEnter}, 3},  // TSENG ET-4000
      {{kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter, kDown, kEnter}, 7},  // AHEAD B
      {{kDown, kDown, kDown, kEnter, kEsc}, 1},  // Esc in the TSENG list
      {{kEsc}, 1},
      {s3, 16},
  };
  for (const Case& c : cases) {
    // A new machine for each case, with the default VESA profile; Esc gives 1 on it, where the
    // PARADISE card above gave 0.
    ChipsetSetupRun run;
    EXPECT_EQ(run.Run(c.keys), c.chipsetId);
  }
}

// The table is indexed by chipset id: 16 is what the `s3` keys above return. The words are
// compared as stored, including those that two resolutions share and those that are zero.
TEST(ChipsetTable, StoredModeWordsOfTwoCards) {
  const ChipsetEntry& s3 = kChipsetTable[16];
  EXPECT_EQ(s3.modeWord640x480, 0x0101);
  EXPECT_EQ(s3.modeWord640x400, 0x0101);
  EXPECT_EQ(s3.modeWord800x600, 0x0103);
  const ChipsetEntry& everex = kChipsetTable[12];
  EXPECT_EQ(everex.modeWord640x480, 0x0000);
  EXPECT_EQ(everex.modeWord640x400, 0x0000);
  EXPECT_EQ(everex.modeWord800x600, 0x0001);
}

}  // namespace
}  // namespace vk::display
