// The music menu on the virtual PC: its hit regions, what each choice does
// to the music, the exit band's release wait and the menu screen it leaves.

#include "menu/music_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "menu/hit_test.h"
#include "platform/player/device_output.h"
#include "platform/player/module_player.h"
#include "platform/player/xmp_sound_player.h"
#include "services/mouse_calls.h"
#include "support/menu_machine.h"
#include "support/pcx_writer.h"
#include "tiny_module.h"

namespace vk::menu {
namespace {

using Hit = MusicMenuHit;

TEST(MusicMenuHitAt, ChoiceLinesOnTheLeftAndTheExitBandAtAnyHeight) {
  struct Case {
    int x;
    int y;
    Hit expected;
  };
  const Case cases[] = {
      {8, 240, Hit::kMusicOff},  {319, 255, Hit::kMusicOff}, {100, 256, Hit::kModule1},
      {100, 271, Hit::kModule1}, {100, 272, Hit::kModule2},  {319, 287, Hit::kModule2},
      {320, 250, Hit::kNothing}, {7, 250, Hit::kNothing},    {100, 239, Hit::kNothing},
      {100, 288, Hit::kNothing}, {369, 450, Hit::kNothing},  {370, 450, Hit::kClose},
      {445, 0, Hit::kClose},     {446, 450, Hit::kNothing},  {400, 260, Hit::kClose},
      {100, 420, Hit::kNothing}, {370, 260, Hit::kClose},
  };
  for (const Case& c : cases) EXPECT_EQ(MusicMenuHitAt(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

constexpr uint8_t kPictureColour = 0xEE;
struct StillPolling {};

// The program in its menu with module 1 playing, and mouse input laid out
// in milliseconds from the moment the music menu's picture is up.
class MusicMenuTest : public ::testing::Test {
 protected:
  MusicMenuTest() {
    test::PcxImage picture{640, 480, std::vector<uint8_t>(640 * 480, kPictureColour), {}};
    m.issue.resources.musicMenuPicture = m.issue.AddPiece(test::WritePcx(picture));
    m.issue.resources.module1 = m.issue.AddPiece(module1);
    m.issue.resources.module2 = m.issue.AddPiece(module2);
    Program& p = m.StartInMenuMode();
    p.archive.ExtractPiece(m.issue.resources.module1, music::kModule1File);
    p.archive.ExtractPiece(m.issue.resources.module2, music::kModule2File);
    p.music.musicEnabled = 1;
    p.music.rateDivisor = 27;
    p.music.soundDevice = 6;
  }

  Program& program() { return m.program(); }
  platform::player::XmpSoundPlayer& player() {
    return dynamic_cast<platform::player::XmpSoundPlayer&>(m.machine.Player());
  }

  void At(int ms, std::function<void()> step) { script_.emplace(ms, std::move(step)); }
  void ClickAt(int ms, int x, int y, int holdMs = 10) {
    At(ms, [this, x, y] { m.machine.MoveMouse(x, y); });
    At(ms + 5, [this] { m.machine.SetMouseButtons(1); });
    At(ms + 5 + holdMs, [this] { m.machine.SetMouseButtons(0); });
  }

  // Runs the music menu on the script; afterwards `rebuiltMs` is when the
  // menu screen's rebuild began and `stops` counts the music's stops.
  void RunMusicMenu() {
    m.host.pollUs = 1'000;
    m.pc.beforeCall = [this](const test::InterruptCall& call) {
      if (call.service == test::Service::MouseDriver && call.in.ax == services::kMouseHideCursor &&
          !shownUs_) {
        shownUs_ = m.host.nowUs;
      }
    };
    m.host.onIdle = [this] { Step(); };
    m.pc.Clear();
    program().musicMenu.Show();
    m.host.onIdle = nullptr;
    m.pc.beforeCall = nullptr;
    for (const uint8_t value : m.pc.WritesTo(0x21)) stops += value == 0 ? 1 : 0;
  }

  // What the audio thread would take next.
  std::vector<int16_t> Take(size_t frames) {
    if (m.host.audioSource == nullptr) return {};
    std::vector<int16_t> samples(frames * static_cast<size_t>(m.host.audioFormat.channels));
    m.host.audioSource->Render(samples.data(), frames);
    return samples;
  }

  const std::vector<uint8_t> module1 = test::TinyModule();
  const std::vector<uint8_t> module2 =
      test::TinyModule({.layout = test::ModuleLayout::kFifteenInstruments, .period = 214});
  test::MenuMachine m;
  int rebuiltMs = -1;
  int stops = 0;
  // Module size and volume at every poll after the picture is up.
  std::vector<std::pair<size_t, int>> heard;
  bool audioEverOpen = false;

 private:
  int Ms() const { return shownUs_ ? static_cast<int>((m.host.nowUs - *shownUs_) / 1'000) : -1; }
  void Step() {
    if (!shownUs_) return;
    heard.emplace_back(player().ModuleBytes(), player().MasterVolume());
    // The rebuild freezes the pointer first; the menu itself never does.
    if (program().pointerFlags.pointerFrozen && rebuiltMs < 0) rebuiltMs = Ms();
    audioEverOpen = audioEverOpen || m.host.audioSource != nullptr;
    while (!script_.empty() && script_.begin()->first <= Ms()) {
      auto step = std::move(script_.begin()->second);
      script_.erase(script_.begin());
      step();
    }
    if (Ms() > 20'000) throw StillPolling{};
  }

  std::multimap<int, std::function<void()>> script_;
  std::optional<uint64_t> shownUs_;
};

TEST_F(MusicMenuTest, Module2LineFadesModule1OutAndPlaysModule2FromItsStart) {
  program().music.StartModule(music::kModule1File);
  Take(5'000);
  ClickAt(10, 100, 280);
  ClickAt(2'000, 400, 100, 500);  // the exit band, let go at 2,505 ms
  RunMusicMenu();

  EXPECT_EQ(stops, 1);
  EXPECT_EQ(program().music.musicPlaying, 1);
  EXPECT_EQ(player().ModuleBytes(), module2.size());
  EXPECT_EQ(player().MasterVolume(), 64);
  // Module 1 was heard going down to silence before module 2 came in.
  bool faded = false;
  for (const auto& [bytes, volume] : heard) faded = faded || (bytes == module1.size() && volume == 0);
  EXPECT_TRUE(faded);

  platform::player::ModulePlayer fresh;
  ASSERT_TRUE(fresh.Load(module2));
  fresh.Start(platform::player::OutputForSettings(player().Settings()));
  std::vector<int16_t> expected(8'000 * 2);
  fresh.Render(expected.data(), 8'000);
  EXPECT_EQ(Take(8'000), expected);

  EXPECT_GE(rebuiltMs, 2'505) << "the exit band waits for the release";
  const std::vector<uint8_t> screen = m.VideoMemory();
  EXPECT_EQ(screen[200 * 640 + 4], test::MenuMachine::BackgroundAt(4, 200)) << "the menu screen is back";
}

struct HeldChoice {
  const char* what;
  bool playing;  // module 1 before the menu
  int holdMs;
  int stops;
};

void PrintTo(const HeldChoice& c, std::ostream* out) {
  *out << c.what;
}

class MusicMenuHoldTest : public MusicMenuTest, public ::testing::WithParamInterface<HeldChoice> {};

TEST_P(MusicMenuHoldTest, AChoiceActsOnceAPressHoweverLongTheButtonIsHeld) {
  const HeldChoice& c = GetParam();
  if (c.playing) program().music.StartModule(music::kModule1File);
  ClickAt(10, 100, 260, c.holdMs);
  ClickAt(5'000, 445, 470);
  RunMusicMenu();
  EXPECT_EQ(stops, c.stops);
  EXPECT_EQ(player().ModuleBytes(), module1.size());
  EXPECT_EQ(player().MasterVolume(), 64);
  if (c.playing) return;
  // Once it started, module 1 was heard at full volume to the end.
  const auto full = [&](const std::pair<size_t, int>& polled) {
    return polled.first == module1.size() && polled.second == 64;
  };
  const auto started = std::find_if(heard.begin(), heard.end(), full);
  ASSERT_NE(started, heard.end());
  EXPECT_TRUE(std::all_of(started, heard.end(), full)) << "faded while the button was held";
}

INSTANTIATE_TEST_SUITE_P(Presses, MusicMenuHoldTest,
                         ::testing::Values(HeldChoice{"an ordinary click while nothing plays", false, 300, 0},
                                           HeldChoice{"held for seconds while nothing plays", false, 2'500,
                                                      0},
                                           HeldChoice{"held on the module that plays", true, 2'500, 1}),
                         [](const auto& param) {
                           return std::string(param.param.playing ? "Playing" : "Silent") +
                                  std::to_string(param.param.holdMs) + "ms";
                         });

TEST_F(MusicMenuTest, ALineCountsAgainAfterTheReleaseOrUnderADragFromAnother) {
  ClickAt(10, 100, 260);   // module 1 starts
  ClickAt(200, 100, 260);  // clicked again: it restarts
  // Pressed on module 1, dragged onto module 2: that switches.
  ClickAt(3'000, 100, 260, 3'000);
  At(4'500, [this] { m.machine.MoveMouse(100, 280); });
  ClickAt(10'000, 445, 470);
  RunMusicMenu();
  EXPECT_EQ(stops, 3);
  EXPECT_EQ(player().ModuleBytes(), module2.size());
}

TEST_F(MusicMenuTest, MusicOffFadesToSilenceAndThenDoesNothing) {
  program().music.StartModule(music::kModule1File);
  ClickAt(10, 200, 248);
  ClickAt(2'000, 200, 248);  // nothing plays now
  ClickAt(2'100, 330, 264);  // the right half of the module 1 line
  ClickAt(2'200, 100, 420);  // below the choices, left of the band
  ClickAt(2'300, 370, 300);
  RunMusicMenu();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(program().music.musicPlaying, 0);
  EXPECT_EQ(m.host.audioSource, nullptr);
  EXPECT_EQ(player().ModuleBytes(), 0u);
}

TEST_F(MusicMenuTest, WithMusicNotWantedNoChoiceEverPlays) {
  program().music.musicEnabled = 0;
  ClickAt(10, 100, 260);
  ClickAt(100, 100, 280);
  ClickAt(200, 100, 250);
  ClickAt(300, 100, 276);
  ClickAt(400, 400, 10);
  RunMusicMenu();
  EXPECT_FALSE(audioEverOpen);
  EXPECT_EQ(m.host.audioSource, nullptr);
  EXPECT_EQ(stops, 0);
}

TEST_F(MusicMenuTest, KeysWaitInTheBufferForTheNextReader) {
  At(10, [this] { m.machine.PressKey(kScanEsc, 0x1B); });
  ClickAt(100, 400, 400);
  RunMusicMenu();
  platform::Registers r;
  r.ax = 0x0100;
  m.machine.KeyboardBios(r);
  EXPECT_FALSE(r.zero);
  EXPECT_EQ(r.ah(), kScanEsc);
}

}  // namespace
}  // namespace vk::menu
