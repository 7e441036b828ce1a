/*
 * Checks fades, palette transfers, screen blanking and retrace waits by the port writes, BIOS
 * calls and virtual time they leave behind. A fade moves a palette of its own step by step and
 * sends all 256 entries to the DAC in each step, while the working palette serves as target or
 * starting point and stays unchanged. A step that changes nothing visible still makes its writes
 * but takes no pause, so writes and time are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/menu_palette.h"
#include "display/fades.h"
#include "display/palette.h"
#include "display/retrace.h"
#include "support/program_machine.h"

namespace vk::display {
namespace {

using test::ProgramMachine;

constexpr size_t kWritesPerEntry = 4;  // index, red, green, blue
// 256 * 4 = 1,024 port writes, as a fade sends the index again for each entry.
constexpr size_t kWritesPerStep = 256 * kWritesPerEntry;

// The three values written for `entry` in fade step `step` (1-based).
std::array<uint8_t, 3> StepValues(const test::TracingPc& pc, int step, size_t entry) {
  // Step 2, entry 1 starts at 1 * 1,024 + 1 * 4 = 1,028. Steps count from 1, and the fade's writes
  // must be the first in the log.
  const size_t at = (step - 1) * kWritesPerStep + entry * kWritesPerEntry;
  const auto& w = pc.portWrites;
  EXPECT_EQ(w[at].port, kDacWriteIndex);
  EXPECT_EQ(w[at].value, entry);
  return {static_cast<uint8_t>(w[at + 1].value), static_cast<uint8_t>(w[at + 2].value),
          static_cast<uint8_t>(w[at + 3].value)};
}

// The values stay within the DAC's 0 to 63. Entry 0 is fixed at the largest value, 1 and 0, which
// gives the longest fade, a component that ends after one step and one that must not fall below
// zero.
Palette SomePalette() {
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>((i * 37 + i / 7) % 64);
  palette[0] = 0x3F;
  palette[1] = 0x01;
  palette[2] = 0x00;
  return palette;
}

TEST(FadeIn, StepsEachEntryUpFromBlackToTheWorkingPalette) {
  ProgramMachine m;
  Program& program = m.Start();
  program.palettes.workingPalette = SomePalette();
  program.palettes.workingPalette[3] = 0x2A;
  program.palettes.workingPalette[4] = 0x00;
  program.palettes.workingPalette[5] = 0x15;
  program.fades.FadeIn();

  ASSERT_EQ(m.pc.portWrites.size(), kFadeSteps * kWritesPerStep);
  using V = std::array<uint8_t, 3>;
  // Each component rises by one per step and stops at its own target: 0x15 is reached in step 21
  // and 0x2A in step 42.
  EXPECT_EQ(StepValues(m.pc, 1, 1), (V{0x01, 0x00, 0x01}));
  EXPECT_EQ(StepValues(m.pc, 21, 1), (V{0x15, 0x00, 0x15}));
  EXPECT_EQ(StepValues(m.pc, 41, 1), (V{0x29, 0x00, 0x15}));
  for (int step = 42; step <= kFadeSteps; ++step) EXPECT_EQ(StepValues(m.pc, step, 1), (V{0x2A, 0x00, 0x15}));
  EXPECT_EQ(m.Dac(), program.palettes.workingPalette);
  EXPECT_EQ(program.fades.FadePalette(), program.palettes.workingPalette);
  // Entry 0's red of 3Fh is reached in step 63; the last step changes nothing and passes at once.
  EXPECT_EQ(m.pc.pausedUs, uint64_t{kFadeSteps - 1} * kFadeStepPauseUs);
}

TEST(FadeOut, EndsBlackWithTheWorkingPaletteKept) {
  ProgramMachine m;
  Program& program = m.Start();
  const Palette start = SomePalette();
  program.palettes.workingPalette = start;
  program.fades.FadeOut();

  using V = std::array<uint8_t, 3>;
  // Entry 0 is 3Fh, 01h, 00h: the first step already writes the reduced values.
  EXPECT_EQ(StepValues(m.pc, 1, 0), (V{0x3E, 0x00, 0x00}));
  // 0x3F is 63, so after 62 steps 1 is left and step 63 reaches black.
  EXPECT_EQ(StepValues(m.pc, 62, 0), (V{0x01, 0x00, 0x00}));
  EXPECT_EQ(StepValues(m.pc, 63, 0), (V{0x00, 0x00, 0x00}));
  EXPECT_EQ(StepValues(m.pc, 64, 0), (V{0x00, 0x00, 0x00}));
  const Palette black{};
  EXPECT_EQ(m.Dac(), black);
  EXPECT_EQ(program.fades.FadePalette(), black);
  EXPECT_EQ(program.palettes.workingPalette, start);
  EXPECT_EQ(m.pc.pausedUs, uint64_t{kFadeSteps - 1} * kFadeStepPauseUs);
}

TEST(FadeOut, FromBlackWritesZerosInEveryStep) {
  ProgramMachine m;
  Program& program = m.Start();
  program.palettes.workingPalette.fill(0);
  program.fades.FadeOut();
  ASSERT_EQ(m.pc.portWrites.size(), kFadeSteps * kWritesPerStep);
  for (const auto& write : m.pc.portWrites) {
    // The index writes run up to 255 and are left out; the data writes alone must be zero.
    if (write.port == kDacData) {
      ASSERT_EQ(write.value, 0);
    }
  }
  EXPECT_EQ(m.pc.pausedUs, 0u) << "a fade that shows nothing takes no time";
}

TEST(FadeOut, OverTheScreenTheModeSetClearedPassesAtOnceWhileEntryZeroIsBlack) {
  struct Case {
    const char* name;
    bool drawFirst;
    uint8_t entryZeroRed;
    bool paused;
  };
  // After the mode set each pixel has colour 0, so entry 0 alone decides whether anything can be
  // seen. One pixel of another colour, or a lit entry 0, brings the pauses back.
  const Case cases[] = {
      {"cleared, entry 0 black", false, 0x00, false},
      {"a pixel drawn", true, 0x00, true},
      {"entry 0 lit", false, 0x10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramMachine m;
    Program& program = m.Start();
    program.videoMode.SetVideoMode(display::kResolution640x480);
    if (c.drawFirst) program.banks.WriteByte(0, 0, 1);
    program.palettes.UseMenuPalette();
    program.palettes.workingPalette[0] = c.entryZeroRed;
    // Forgets the writes of the setup, so that the count below covers the fade alone.
    m.pc.Clear();
    program.fades.FadeOut();
    EXPECT_EQ(m.pc.WritesTo(kDacData).size(), kFadeSteps * kPaletteBytes) << "every step is still written";
    EXPECT_EQ(m.pc.pausedUs > 0, c.paused);
  }
}

TEST(DacPalette, LoadsAndReadsAllEntriesFromIndexZero) {
  ProgramMachine m;
  Program& program = m.Start();
  program.palettes.SetDacPalette(data::kMenuPalette);
  // One index write and then 768 data bytes: the DAC moves on to the next entry by itself after
  // each third byte.
  ASSERT_EQ(m.pc.portWrites.size(), 1 + kPaletteBytes);
  EXPECT_EQ(m.pc.portWrites[0], (test::PortWrite{kDacWriteIndex, 0, false}));
  EXPECT_EQ(m.pc.WritesTo(kDacData),
            std::vector<uint8_t>(data::kMenuPalette.begin(), data::kMenuPalette.end()));

  // Emptied first, so that the match below can only come from the values read back from the DAC.
  program.palettes.workingPalette.fill(0);
  m.pc.Clear();
  program.palettes.ReadDacPalette();
  EXPECT_EQ(m.pc.portWrites, (std::vector<test::PortWrite>{{kDacReadIndex, 0, false}}));
  EXPECT_EQ(program.palettes.workingPalette, data::kMenuPalette);
}

TEST(Screen, OffAndOnGoThroughTheVideoBios) {
  ProgramMachine m;
  Program& program = m.Start();
  program.videoMode.ScreenOff();
  program.videoMode.ScreenOn();
  ASSERT_EQ(m.pc.calls.size(), 2u);
  // With BL = 0x36, AL = 1 turns the video refresh off and AL = 0 turns it on.
  EXPECT_EQ(m.pc.calls[0].in.ax, 0x1201);
  EXPECT_EQ(m.pc.calls[0].in.bl(), 0x36);
  EXPECT_EQ(m.pc.calls[1].in.ax, 0x1200);
  EXPECT_EQ(m.pc.calls[1].in.bl(), 0x36);
}

TEST(WaitRetrace, CalledInsideARetraceReturnsAtTheStartOfTheNext) {
  ProgramMachine m;
  Program& program = m.Start();
  program.videoMode.SetVideoMode(kResolution640x480);
  // Integer division drops the fraction of a microsecond, hence the tolerance of 1 on either side
  // below.
  const uint64_t periodUs = 1'000'000 / m.machine.RefreshHz();
  program.retrace.WaitRetrace();
  const uint64_t first = m.host.NowUs();
  program.retrace.WaitRetrace();  // at once, still inside the first retrace
  const uint64_t second = m.host.NowUs();
  // Returning at once because a retrace is already running would give a difference near 0 instead
  // of a full period.
  EXPECT_GE(second - first, periodUs - 1);
  EXPECT_LE(second - first, periodUs + 1);

  program.retrace.WaitFrames();
  const uint64_t third = m.host.NowUs();
  // 23,000,000 / 60 = 383,333 microseconds, counted from the start of a retrace.
  const uint64_t framesUs = 23 * 1'000'000 / 60;  // 23 retraces at 60 Hz
  EXPECT_GE(third - second, framesUs - 1);
  EXPECT_LE(third - second, framesUs + 1);
}

}  // namespace
}  // namespace vk::display
