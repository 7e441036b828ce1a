// Each card profile answers the first-run probe of its chipset and no other;
// the plain VESA card answers only the VESA one.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk {
namespace {

using platform::CardProfile;

enum Chip { kNone, kTrident, kParadise, kAhead, kTsengEt4000, kTsengEt3000, kRealtek };

// The two findings are independent. A plain VESA card leaves chip at kNone with vesa true, and a
// chipset card can have either value of vesa.
struct Detection {
  Chip chip = kNone;
  bool vesa = false;
};

// Compares byte by byte from the offset in the video BIOS segment and stops at the first
// difference. An empty text would match anywhere.
bool RomHolds(platform::Pc& pc, uint16_t offset, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (pc.Peek(platform::kVideoBiosSegment, static_cast<uint16_t>(offset + i)) !=
        static_cast<uint8_t>(text[i])) {
      return false;
    }
  }
  return true;
}

uint8_t ReadCrtc(platform::Pc& pc, uint8_t index) {
  pc.Out8(0x3D4, index);
  return pc.In8(0x3D5);
}

void WriteCrtc(platform::Pc& pc, uint8_t index, uint8_t value) {
  pc.Out8(0x3D4, index);
  pc.Out8(0x3D5, value);
}

// The probes in the order the first-run setup tries them.
Detection Detect(platform::Pc& pc) {
  Detection d;
  // Selects sequencer register 0Eh. The word accesses that follow at 3C5h also reach 3C6h, so the
  // low byte is the register and the high byte the pixel mask.
  pc.Out8(0x3C4, 0x0E);
  const uint16_t saved = pc.In16(0x3C5);  // SEQ 0Eh and the pixel mask
  pc.Out16(0x3C5, 0x0000);
  const uint16_t first = pc.In16(0x3C5);
  pc.Out16(0x3C5, 0x0000);
  const uint16_t second = pc.In16(0x3C5);
  // The zero writes above also cleared the pixel mask, so its byte comes from saved, while the low
  // byte is what the first read after a zero write gave. With saved FF00h and first 0002h this
  // writes FF02h.
  pc.Out16(0x3C5, static_cast<uint16_t>((saved & 0xFF00) | (first & 0x00FF)));
  if ((second & 0x0F) == 0x02) {
    d.chip = kTrident;
  } else if (RomHolds(pc, 0x007D, "VGA=")) {
    d.chip = kParadise;
  } else if (RomHolds(pc, 0x0025, "AHEA")) {
    d.chip = kAhead;
  } else {
    // A port that keeps 55h is a real register. Its old value goes back before the result is used,
    // so the card keeps its segment.
    const uint8_t segment = pc.In8(0x3CD);
    pc.Out8(0x3CD, 0x55);
    const bool tseng = pc.In8(0x3CD) == 0x55;
    pc.Out8(0x3CD, segment);
    if (tseng) {
      const uint8_t u = ReadCrtc(pc, 0x33);
      // Flipping the low four bits gives a value that always differs from u (00h becomes 0Fh), so
      // a register that ignores the write cannot pass.
      WriteCrtc(pc, 0x33, u ^ 0x0F);
      const bool et4000 = ReadCrtc(pc, 0x33) == (u ^ 0x0F);
      WriteCrtc(pc, 0x33, u);
      d.chip = et4000 ? kTsengEt4000 : kTsengEt3000;
    } else {
      const uint8_t id = ReadCrtc(pc, 0x1F);
      WriteCrtc(pc, 0x1F, id);
      // The read after the write decides, not id, which is only the value to write back.
      if (ReadCrtc(pc, 0x1F) == 0x2A) d.chip = kRealtek;
    }
  }
  // This runs whatever the chip probes found. Without a VESA BIOS AX comes back as 4F03h, so AL is
  // 03h and the mode query is skipped.
  platform::Registers r;
  r.ax = 0x4F03;
  pc.VideoBios(r);
  if (r.al() == 0x4F) {
    // Starts as zeros, so a call that fills in nothing leaves vesa false.
    std::array<uint8_t, 256> info{};
    r = {};
    r.ax = 0x4F01;
    r.cx = 0x0100;
    r.esdi = info.data();
    pc.VideoBios(r);
    d.vesa = info[2] == 0x07;
  }
  return d;
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ProbeCase {
  CardProfile profile;
  Chip chip;
  const char* name;
};

class ProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, ProfileAnswersItsOwnProbeOnly) {
  fakes::FakeHost host;
  platform::VirtualPc pc(host, {.card = GetParam().profile});
  const Detection d = Detect(pc);
  EXPECT_EQ(d.chip, GetParam().chip);
  EXPECT_TRUE(d.vesa);
  EXPECT_EQ(pc.In8(0x3C6), 0xFF);  // the probe gave the pixel mask back
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProbeTest,
                         ::testing::Values(ProbeCase{CardProfile::Vesa, kNone, "Vesa"},
                                           ProbeCase{CardProfile::Trident, kTrident, "Trident"},
                                           ProbeCase{CardProfile::Paradise, kParadise, "Paradise"},
                                           ProbeCase{CardProfile::Ahead, kAhead, "Ahead"},
                                           ProbeCase{CardProfile::TsengEt4000, kTsengEt4000, "TsengEt4000"},
                                           ProbeCase{CardProfile::TsengEt3000, kTsengEt3000, "TsengEt3000"},
                                           ProbeCase{CardProfile::Realtek, kRealtek, "Realtek"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The Trident is found through its ports alone, so taking the VESA BIOS away changes only the
// second finding.
TEST(Probe, WithoutAVesaBiosTheVesaProbeFails) {
  fakes::FakeHost host;
  platform::VirtualPc pc(host, {.card = CardProfile::Trident, .vesaBios = false});
  const Detection d = Detect(pc);
  EXPECT_EQ(d.chip, kTrident);
  EXPECT_FALSE(d.vesa);
}

}  // namespace
}  // namespace vk
