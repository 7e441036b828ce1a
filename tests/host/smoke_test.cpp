// The smoke program on the headless host, for every chipset method: the
// snapshot shows all five banks and the marker in the DAC's exact colours,
// the text dump the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/runner.h"
#include "smoke/smoke.h"
#include "snapshot_pixels.h"
#include "support/file_bytes.h"
#include "support/fixture_issue.h"

namespace vk::host {
namespace {

using test::ReadText;

constexpr uint8_t kEverexChipsetId = 12;

// The card shows a 6-bit DAC value v as the 8-bit (v << 2) | (v >> 4).
uint32_t Rgb(smoke::DacColour c) {
  const auto eight = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  return (eight(c.red) << 16) | (eight(c.green) << 8) | eight(c.blue);
}

// What the smoke program draws at (x, y): bank b's band, the marker at
// kMarkerX. The Everex sequence sets two bank bits only, so there bank 4
// lands on the start of bank 0 and leaves its own lines black.
uint32_t Expected(int x, int y, uint8_t chipsetId) {
  constexpr uint32_t kBankBytes = 0x10000;
  constexpr uint32_t kBank4Bytes = 640 * 480 - 4 * kBankBytes;
  uint32_t linear = static_cast<uint32_t>(640 * y + x);
  if (chipsetId == kEverexChipsetId) {
    if (linear >= 4 * kBankBytes) return 0;
    if (linear < kBank4Bytes) linear += 4 * kBankBytes;
  }
  if (linear % 640 == smoke::kMarkerX) return Rgb(smoke::kMarkerDac);
  return Rgb(smoke::kBandDac[linear / kBankBytes]);
}

class SmokeTest : public ::testing::TestWithParam<int> {
 protected:
  test::TempDirectory dir_;
};

TEST_P(SmokeTest, DrawsAllFiveBanksAndSaysSo) {
  const auto chipsetId = static_cast<uint8_t>(GetParam());
  std::ofstream(dir_.path / "run.vks")
      << "wait 3\nsnapshot pattern\nclick left 100 100\nwait 3\nsnapshot message\n"
         "key enter\nwait 3\n";
  HostOptions options{.headless = true, .script = dir_.path / "run.vks", .snapshotDirectory = dir_.path};
  std::ostringstream errors;  // and what DOS prints
  const int code = RunGuest(
      options, [chipsetId](platform::Pc& pc) { smoke::RunSmoke(pc, chipsetId); }, errors);
  EXPECT_EQ(code, 0) << errors.str();

  const auto image = tools::ReadPng(dir_.path / "pattern.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  // Inside each bank, and on both sides of each boundary between them.
  const struct {
    int x, y;
  } points[] = {{10, 10},   {255, 102}, {256, 102}, {10, 150},  {511, 204}, {512, 204}, {10, 250},
                {127, 307}, {128, 307}, {10, 350},  {383, 409}, {384, 409}, {10, 450},  {639, 479}};
  for (const auto& p : points) {
    EXPECT_EQ(testing::RgbAt(image, p.x, p.y), Expected(p.x, p.y, chipsetId))
        << "(" << p.x << ", " << p.y << ")";
  }
  for (const int y : {0, 102, 240, 479}) {
    EXPECT_EQ(testing::RgbAt(image, smoke::kMarkerX, y), Expected(smoke::kMarkerX, y, chipsetId)) << y;
  }

  const std::string text = ReadText(dir_.path / "message.txt");
  EXPECT_NE(text.find("vksmoke: method " + std::to_string(GetParam()) +
                      " drew 640 x 480 in five banks; ended by a click."),
            std::string::npos)
      << text;
  EXPECT_NE(errors.str().find("ended by a click"), std::string::npos);
  const auto textImage = tools::ReadPng(dir_.path / "message.png");
  EXPECT_EQ(textImage.width, 640);
  EXPECT_EQ(textImage.height, 400);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, SmokeTest, ::testing::Range(0, 22));

}  // namespace
}  // namespace vk::host
