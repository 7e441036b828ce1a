// The window host on SDL's dummy video driver: events go in through SDL's
// queue, and what comes out is what the machine was fed.
#include "host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "fake_machine.h"
#include "host/common/window_settings.h"
#include "host/sdl/window_icon.h"
#include "platform/api/termination.h"
#include "snapshot_pixels.h"
#include "support/fixture_issue.h"
#include "window_settings_printer.h"

namespace vk::host {
namespace {

using testing::FakeMachine;
using testing::InputEvent;
using Kind = InputEvent::Kind;

// The unscaled picture is 640x480. 1366x768 stays at 1 because scale 2 needs 960 lines. 2560x1440
// gives 2 although scale 3 would be exactly 1440 high, so filling the full height does not count
// as fitting. The largest screen shows the upper limit of 3, and 300x200 shows that the result
// does not drop below 1.
TEST(FittingScale, TakesTheLargestWholeScaleThatFits) {
  const struct {
    int width, height, scale;
  } cases[] = {{800, 600, 1},   {1366, 768, 1},  {1920, 1080, 2}, {1920, 1040, 2},
               {2560, 1440, 2}, {3840, 2160, 3}, {7680, 4320, 3}, {300, 200, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(FittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

class SdlHostTest : public ::testing::Test {
 protected:
  SdlHostTest() {
    // Must come before the host is built, since SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host_ = std::make_unique<SdlHost>(WindowOptions{.scale = 1});
    machine_ = std::make_unique<FakeMachine>(*host_);
    machine_->frame = {.width = 640, .height = 480, .pixels = std::vector<uint8_t>(640 * 480, 1)};
    host_->Attach(*machine_);
  }

  // SDL copies the event into its queue, so a local one will do. It returns 1 when the event was
  // queued and 0 when a filter dropped it. A failed ASSERT here leaves only this helper, not the
  // test that called it.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
  static void PushKey(SDL_Scancode scancode, Uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    Push(event);
  }

  // Declared before the machine, which is built on a reference to it, so that the machine is
  // destroyed first.
  std::unique_ptr<SdlHost> host_;
  std::unique_ptr<FakeMachine> machine_;
};

TEST_F(SdlHostTest, FeedsKeysButAltEnterTogglesFullscreen) {
  PushKey(SDL_SCANCODE_A, KMOD_LSHIFT);
  PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
  PushKey(SDL_SCANCODE_ESCAPE, KMOD_NONE);
  // A time already past makes this a single poll: it takes in the queued events and does not wait.
  host_->Idle(0);
  // Three keys went in and two arrive, as Alt+Enter is used up by the window. In a key event a is
  // the PC scan code and b the character, so Shift+A gives 1E and a capital A.
  ASSERT_EQ(machine_->input.size(), 2u);
  EXPECT_EQ(machine_->input[0].a, 0x1E);
  EXPECT_EQ(machine_->input[0].b, 'A');
  EXPECT_EQ(machine_->input[1].a, 0x01);
}

TEST_F(SdlHostTest, FeedsTheMouseInLogicalPixelsAndEveryButtonChange) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 700;  // beyond the right edge
  motion.motion.y = 100;
  Push(motion);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 10;
  press.button.y = 20;
  Push(press);
  press.type = SDL_MOUSEBUTTONUP;
  Push(press);
  host_->Idle(0);
  // The press lasts for the machine, however quick the click was.
  ASSERT_EQ(machine_->input.size(), 3u);
  // The button event is the last of three: the move held to the edge at 639, the move to the
  // click's own position, then the press. Its time is compared with itself, so only kind and
  // buttons matter. The release was already in the queue but is held back.
  EXPECT_EQ(machine_->input[2], (InputEvent{Kind::Buttons, machine_->input[2].atUs, 2, 0}));
  host_->Idle(0);
  EXPECT_EQ(machine_->input.size(), 3u);
  // Waits out the hold, counted from now and so surely past its end. The release then arrives as
  // the fourth event, with no buttons down.
  host_->Idle(host_->NowUs() + kButtonHoldUs);
  host_->WarpPointer(300, 200);
  motion.motion.x = 300;  // the warp's own motion
  motion.motion.y = 200;
  // The pointer is already where the machine put it, so this motion must not come back as input:
  // the count stays at four.
  Push(motion);
  host_->Idle(0);
  ASSERT_EQ(machine_->input.size(), 4u);
  EXPECT_EQ(machine_->input[0].kind, Kind::Move);
  EXPECT_EQ(machine_->input[0].a, 639);
  EXPECT_EQ(machine_->input[1].a, 10);
  EXPECT_EQ(machine_->input[1].b, 20);
  EXPECT_EQ(machine_->input[2].kind, Kind::Buttons);
  EXPECT_EQ(machine_->input[2].a, 2);
  EXPECT_EQ(machine_->input[3].a, 0);
}

TEST_F(SdlHostTest, ClosingQuitsThenTimeRunsFreeUntilTheGraceIsOver) {
  host_->Idle(0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // The quit leaves as an exception from the wait itself, which unwinds the guest from wherever it
  // was waiting.
  EXPECT_THROW(host_->Idle(0), platform::HostQuit);
  const uint64_t before = host_->NowUs();
  EXPECT_NO_THROW(host_->Idle(0));
  // During the grace even a wait for a past time moves the clock on, by at least kPollSleepUs, so
  // a guest that polls in a loop still gets to the end of it.
  EXPECT_GE(host_->NowUs(), before + kPollSleepUs);
  // The grace began at the quit, a little before now, so this time lies past its end. The wait
  // that crosses the end still returns, and only the next one throws.
  const uint64_t untilUs = host_->NowUs() + kQuitGraceUs;
  EXPECT_NO_THROW(host_->Idle(untilUs));
  EXPECT_GE(host_->NowUs(), untilUs);
  // A guest still waiting for input now is told again, at every wait.
  EXPECT_THROW(host_->Idle(0), platform::HostQuit);
  EXPECT_THROW(host_->Idle(0), platform::HostQuit);
}

TEST_F(SdlHostTest, F12WritesAScreenshotAndNeverReachesTheMachine) {
  test::TempDirectory pictures;
  // Set after the fixture has built its host, so the folder has to be looked up when the key is
  // pressed.
  setenv("XDG_PICTURES_DIR", pictures.path.c_str(), 1);
  PushKey(SDL_SCANCODE_F12, KMOD_NONE);
  PushKey(SDL_SCANCODE_F12, KMOD_NONE);
  host_->Idle(0);
  // Cleared before the checks, so a failed one does not leave the variable set for later tests.
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_TRUE(machine_->input.empty());
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(pictures.path)) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 2u);  // two within one second: the second under a new name
  // Folder entries come in no fixed order, so this may be either shot. Both have the same size.
  const auto image = tools::ReadPng(shots[0]);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
}

// Reads the trace back as (time, the rest of the line).
std::vector<std::pair<uint64_t, std::string>> ReadTrace(const std::filesystem::path& file) {
  std::vector<std::pair<uint64_t, std::string>> lines;
  std::ifstream in(file);
  uint64_t us = 0;
  // Reading the number stops before the blank, so the rest starts with it and substr(1) drops it.
  // Each line needs something after its time, as substr(1) throws on an empty rest.
  std::string rest;
  while (in >> us && std::getline(in, rest)) lines.emplace_back(us, rest.substr(1));
  return lines;
}

// A window host with a trace file, attached to a machine with a plain frame.
struct TracedHost {
  TracedHost() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The second argument is the window settings file. With none given, the run neither reads nor
    // leaves a remembered size.
    host = std::make_unique<SdlHost>(WindowOptions{.scale = 1}, std::nullopt, file);
    machine = std::make_unique<FakeMachine>(*host);
    machine->frame = {.width = 640, .height = 480, .pixels = std::vector<uint8_t>(640 * 480, 1)};
    host->Attach(*machine);
  }
  // The host ends, and its trace with it.
  void End() {
    // The machine goes first because it refers to the host. The host's end then writes the last
    // line of the trace, so the file is complete only after this call.
    machine.reset();
    host.reset();
  }

  // The order of these members matters: the file's path is made from the folder, and the folder
  // has to outlive the host that writes its trace there.
  test::TempDirectory folder;
  std::filesystem::path file = folder.path / "trace.txt";
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<FakeMachine> machine;
};

TEST(SdlHostTrace, LogsInputAndEachPresentedFrameInTimeOrder) {
  TracedHost traced;
  {
    SdlHost& host = *traced.host;
    FakeMachine& machine = *traced.machine;
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 5;
    event.button.y = 6;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event = {};
    event.type = SDL_KEYDOWN;
    // The trace holds SDL's scancode, which is 41 for Escape, and not the PC scan code that the
    // machine is fed.
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    host.Idle(0);  // the first frame shows, then the events come in
    // The window's first events (shown) ask for the same frame again.
    host.Idle(host.NowUs() + 20'000);
    machine.frame.palette[3] = 63;  // colour 1 lit
    // The counter tells the host that there is something new to show. The changed palette alone
    // would not lead to a new frame.
    ++machine.screenChanges;
    host.Idle(host.NowUs() + 20'000);
  }
  traced.End();
  const auto lines = ReadTrace(traced.file);
  std::vector<std::string> events;
  for (const auto& [us, what] : lines)
    events.push_back(what.starts_with("frame") ? what.substr(0, 31) : what);
  // The click gives its position first, then the press. The second frame repeats the first at the
  // window's request, and the third shows the changed palette.
  const std::vector<std::string> expected{"start",          "frame 640x480 ", "move 5 6",
                                          "down left",      "up left",        "key 41",
                                          "frame 640x480 ", "frame 640x480 ", "end underruns 0"};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(events[i].starts_with(expected[i])) << i << ": " << events[i];
    if (i > 0) {
      EXPECT_GE(lines[i].first, lines[i - 1].first) << i;
    }
  }
  EXPECT_NE(lines[1].second.find(" dark retrace "), std::string::npos) << lines[1].second;
  // A frame line starts with 14 characters of word and size, then two hashes of 16 digits with a
  // blank after each: the first at 14, the second at 31. The first 48 characters therefore hold
  // the size and both hashes, which must match when the same frame is shown again.
  EXPECT_EQ(lines[6].second.substr(0, 48), lines[1].second.substr(0, 48));
  EXPECT_NE(lines[7].second.find(" lit retrace "), std::string::npos) << lines[7].second;
  // Both hashes change with the palette.
  EXPECT_NE(lines[1].second.substr(14, 33), lines[7].second.substr(14, 33));
  EXPECT_NE(lines[1].second.substr(31, 16), lines[7].second.substr(31, 16));
}

// The frames of a trace: (retrace period, early).
std::vector<std::pair<uint64_t, bool>> TracedFrames(const std::filesystem::path& file) {
  std::vector<std::pair<uint64_t, bool>> frames;
  for (const auto& [us, what] : ReadTrace(file)) {
    if (!what.starts_with("frame")) continue;
    std::istringstream fields(what);
    std::string skip, kind;
    uint64_t period = 0;
    // Steps over five fields, the word, the size, the two hashes and lit or dark, to reach the
    // kind of frame and its retrace period.
    fields >> skip >> skip >> skip >> skip >> skip >> kind >> period;
    EXPECT_TRUE(kind == "early" || kind == "retrace") << what;
    frames.emplace_back(period, kind == "early");
  }
  return frames;
}

TEST(SdlHostFrames, ShowAChangeAtTheNextPollOnceEarlyInARetracePeriodAndNothingUnchanged) {
  TracedHost traced;
  {
    SdlHost& host = *traced.host;
    FakeMachine& machine = *traced.machine;
    // Changes the picture and the counter together, as the host renders anew only when the counter
    // has moved.
    const auto change = [&machine](uint8_t value) {
      machine.frame.pixels[0] = value;
      ++machine.screenChanges;
    };
    host.Idle(0);
    // The window's first events may ask for the first frame again; on a
    // loaded machine they come in late.
    host.Idle(host.NowUs() + 20'000);
    // The trace is read while the host is still running, so this depends on each frame's line
    // reaching the file as soon as it is written.
    const size_t framesAtStart = TracedFrames(traced.file).size();
    // One render, however many times the window asked for the frame: a repeat comes from the
    // picture the host has kept.
    ASSERT_EQ(machine.renders, 1);
    change(2);
    host.Idle(0);
    EXPECT_EQ(machine.renders, 2) << "a change waited for a retrace";

    // Polls and waits across retraces with nothing changed render nothing;
    // a window exposed gets the last frame again, still unrendered.
    for (int i = 0; i < 20; ++i) host.Idle(0);
    host.Idle(host.NowUs() + 40'000);
    EXPECT_EQ(machine.renders, 2);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    host.Idle(host.NowUs() + 40'000);
    EXPECT_EQ(machine.renders, 2);
    // Two more lines for one more render: the changed frame, and the same frame again for the
    // exposed window.
    EXPECT_EQ(TracedFrames(traced.file).size(), framesAtStart + 2);

    // A change at every poll, for a dozen frames however slowly a loaded
    // machine polls.
    const uint64_t giveUpUs = host.NowUs() + 3'000'000;
    // Runs from 2 renders up to 14, or for three seconds at most. If the polls outnumber the
    // values, value wraps from 255 to 0, which still differs from the one before.
    for (uint8_t value = 3; machine.renders < 14 && host.NowUs() < giveUpUs; ++value) {
      change(value);
      host.Idle(0);
    }
  }
  const auto frames = TracedFrames(traced.file);
  std::map<uint64_t, int> earlyIn;
  // Adding 0 for a frame shown at the retrace still enters its period in the map, so periods
  // without an early frame are checked too.
  for (const auto& [period, early] : frames) earlyIn[period] += early ? 1 : 0;
  for (const auto& [period, count] : earlyIn) EXPECT_LE(count, 1) << "early frames in period " << period;
  // Without some early frames the limit of one in each period would hold for a host that shows
  // none.
  EXPECT_GE(std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.second; }), 3);
}

TEST(SdlHostWindow, OpensAsTheLastRunLeftIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  test::TempDirectory dir;
  // The vk04 folder does not exist yet, so saving has to create it.
  const auto file = dir.path / "vk04/host.json";
  SaveWindowSettings(file, {1000, 750, false});
  { SdlHost host(WindowOptions{}, file); }
  EXPECT_EQ(LoadWindowSettings(file), (WindowSettings{1000, 750, false}));
  {
    SdlHost host(WindowOptions{.scale = 1}, file);  // the option wins, and is kept
  }
  // Scale 1 is a 640x480 window, and its size replaces the stored 1000x750 once the host ends.
  EXPECT_EQ(LoadWindowSettings(file), (WindowSettings{640, 480, false}));
}

TEST(SdlHostWindow, RemembersFullScreenWithTheWindowedSizeUnderIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  test::TempDirectory dir;
  const auto file = dir.path / "host.json";
  SaveWindowSettings(file, {1000, 750, false});
  {
    SdlHost host(WindowOptions{}, file);
    FakeMachine machine(host);
    host.Attach(machine);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    host.Idle(0);
  }
  // The settings are read after the block, because the host writes them when it ends. The size is
  // still that of the window, not of the full screen, so there is something to go back to.
  EXPECT_EQ(LoadWindowSettings(file), (WindowSettings{1000, 750, true}));
  {
    SdlHost host(WindowOptions{}, file);  // opens full screen
  }
  // This run saw no windowed size of its own, so it has to pass on the one it loaded.
  EXPECT_EQ(LoadWindowSettings(file), (WindowSettings{1000, 750, true}));
}

TEST(WindowIcon, IsTheMenuEntrysPictureAt64Pixels) {
  const std::span<const uint8_t> png = WindowIconPng();
  if (png.empty()) GTEST_SKIP() << "built without rsvg-convert";
  test::TempDirectory dir;
  std::ofstream(dir.path / "icon.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const auto image = tools::ReadPng(dir.path / "icon.png");
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 64);
  EXPECT_EQ(image.pixels[3], 0) << "a transparent corner";
  // The icon is read back with four bytes a pixel, alpha last. The pixel at 32, 32 is number 2080,
  // so its alpha is byte 8323.
  EXPECT_EQ(image.pixels[(32 * 64 + 32) * 4 + 3], 255) << "an opaque middle";
}

TEST_F(SdlHostTest, IdleWaitsUntilItsTime) {
  const uint64_t untilUs = host_->NowUs() + 30'000;
  host_->Idle(untilUs);
  EXPECT_GE(host_->NowUs(), untilUs);
}

class StereoRamp final : public platform::AudioSource {
 public:
  void Render(int16_t* interleaved, size_t frames) override {
    // Counts single samples and not frames, so left and right get consecutive numbers: 1 2, then 3
    // 4.
    for (size_t i = 0; i < frames * 2; ++i) interleaved[i] = next_++;
  }

 private:
  // Starts at 1 so that the first sample of the ramp can be told from silence.
  int16_t next_ = 1;
};

TEST(SdlAudio, PlaysTheRequestedFormatThroughSdl) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("vk-disk-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // SDL's disk driver writes the samples to a file instead of a device. These variables have to be
  // set before the audio is opened.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  // No pause between buffers, so the file does not grow at playing speed. Even at that speed 50 ms
  // would hold about 2200 samples, more than the 1000 compared below.
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  // Declared outside the block so that it outlives the audio that draws samples from it.
  StereoRamp source;
  {
    SdlAudio audio;
    audio.Open({.rateHz = 22050, .channels = 2}, source);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    audio.Close();
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  // SDL writes silence until the device is unpaused; the ramp follows.
  std::vector<int16_t> samples;
  // Puts the 16-bit samples together low byte first. The bound on i + 1 drops an odd byte at the
  // end.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
  ASSERT_GE(samples.end() - first, 1000);
  // An unbroken count over 500 stereo frames shows that nothing was resampled, mixed, swapped or
  // lost between the source and SDL.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(first[i], i + 1) << i;
}

}  // namespace
}  // namespace vk::host
