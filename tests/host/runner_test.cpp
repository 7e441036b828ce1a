/*
 * Checks what becomes of a run on the headless host: its exit code and the text on the error
 * stream. One group of tests builds host, console and machine by hand through ExitCodeOf, which
 * lets the host's finish be made to fail. The other goes through RunGuest, which sets up host and
 * machine from a HostOptions. Guests are small lambdas that exit, return, loop or throw, and DOS
 * output shares one stream with the host's messages, so the order of the two can be compared.
 */
#include "host/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "host/common/host_error.h"
#include "host/headless/headless_host.h"
#include "platform/api/termination.h"
#include "platform/virtual_pc.h"
#include "support/fixture_issue.h"

namespace vk::host {
namespace {

// A host whose finish can fail, around the headless one.
class FinishingHost final : public MachineHost {
 public:
  explicit FinishingHost(bool finishFails) : finishFails_(finishFails) {}
  void Attach(platform::MachineIo& machine) override { inner_.Attach(machine); }
  void Finish() override {
    // Thrown before the inner host's finish is reached, at a point where the guest has already
    // ended.
    if (finishFails_) throw HostError("cannot write the audio capture x.wav");
  }
  uint64_t NowUs() override { return inner_.NowUs(); }
  void Idle(uint64_t untilUs) override { inner_.Idle(untilUs); }
  void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
  void OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) override {
    inner_.OpenAudio(format, source);
  }
  void CloseAudio() override { inner_.CloseAudio(); }

 private:
  HeadlessHost inner_{Script{}, HeadlessOutputs{}};
  bool finishFails_;
};

// Runs `guest` to its end and gives the exit code. The host is attached to the machine before
// RunOnHost, since the inner host needs it to feed input. `errors` is replaced, not appended to,
// and holds DOS output as well as host messages because the console wraps the same stream.
int ExitCodeOf(const Guest& guest, std::string& errors, bool finishFails = false) {
  FinishingHost host(finishFails);
  std::ostringstream err;
  SharedConsole console(err);
  platform::VirtualPc pc(host, {.messages = &console.Dos()});
  host.Attach(pc);
  const int code = RunOnHost(host, pc, guest, console);
  errors = err.str();
  return code;
}

TEST(Runner, TheGuestsEndGivesTheExitCode) {
  std::string errors;
  EXPECT_EQ(ExitCodeOf([](platform::Pc&) { throw platform::ProgramExit{1}; }, errors), 1);
  EXPECT_EQ(ExitCodeOf(
                [](platform::Pc& pc) {
                  platform::Registers r;
                  // AH=4Ch ends a DOS program with AL as its exit code, here 2.
                  r.ax = 0x4C02;
                  pc.Dos(r);
                },
                errors),
            2);
  EXPECT_EQ(ExitCodeOf([](platform::Pc&) {}, errors), 0);
  // The empty script closes the "window" at the first poll.
  EXPECT_EQ(ExitCodeOf(
                [](platform::Pc& pc) {
                  // Nothing in the guest leaves this loop; the closed window has to end the run
                  // from inside Pause, and that counts as exit code 0.
                  for (;;) pc.Pause(1000);
                },
                errors),
            0);
  EXPECT_TRUE(errors.empty());
}

TEST(Runner, AHostFailureIsExitCodeThreeWithItsMessage) {
  std::string errors;
  // The guest itself ends with 0, so the code can only come from the failing finish: a host
  // failure outranks the guest's own result.
  EXPECT_EQ(ExitCodeOf([](platform::Pc&) { throw platform::ProgramExit{0}; }, errors, true),
            kHostFailureExitCode);
  EXPECT_EQ(errors, "cannot write the audio capture x.wav\n");
}

// The message starts a new line only if DOS left one open: "Select:" gets a line break after it,
// while "done\r\n" and no output at all get none. The carriage return does not reach the stream.
TEST(Runner, AHostFailureIsALineOfItsOwnAfterWhatDosPrinted) {
  const struct {
    std::string_view printed;
    std::string_view expected;
  } cases[] = {
      {"", "lost it\n"},
      {"Select:", "Select:\nlost it\n"},
      {"done\r\n", "done\nlost it\n"},
  };
  for (const auto& c : cases) {
    std::string errors;
    EXPECT_EQ(ExitCodeOf(
                  [&c](platform::Pc& pc) {
                    platform::Registers r;
                    r.ax = 0x4000;  // write to a handle
                    // Handle 2 is DOS's standard error; CX holds the byte count, and DS:DX is a
                    // plain pointer into the case's text.
                    r.bx = 2;
                    r.cx = static_cast<uint16_t>(c.printed.size());
                    r.dsdx = reinterpret_cast<const uint8_t*>(c.printed.data());
                    pc.Dos(r);
                    throw HostError("lost it");
                  },
                  errors),
              kHostFailureExitCode);
    EXPECT_EQ(errors, c.expected);
  }
}

TEST(Runner, TheGuestRunsOnTheMachineTheOptionsDescribe) {
  HostOptions options{.headless = true};
  options.machine.vgaPresent = false;
  options.machine.xmsPresent = false;
  uint16_t displayCombination = 0;
  uint16_t xmsInstalled = 0;
  std::ostringstream err;
  const int code = RunGuest(
      options,
      [&](platform::Pc& pc) {
        platform::Registers r;
        r.ax = 0x1A00;
        pc.VideoBios(r);
        // Function 1A00h answers with AL = 1Ah only where the BIOS has a VGA's display combination
        // service, so another value in AL means no VGA.
        displayCombination = r.ax;
        r.ax = 0x4300;
        pc.Multiplex(r);
        // An XMS driver answers 4300h on the multiplex interrupt with AL = 80h.
        xmsInstalled = r.ax;
      },
      err);
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_NE(displayCombination & 0xFF, 0x1A);
  EXPECT_NE(xmsInstalled & 0xFF, 0x80);
}

TEST(Runner, BadScriptSnapshotFolderOrCaptureStopsTheRunBeforeTheGuest) {
  test::TempDirectory dir;
  std::ofstream(dir.path / "bad.vks") << "wait 1\njump 3\n";
  std::ofstream(dir.path / "shots.vks") << "snapshot a\n";
  // A plain file in a folder's place: nothing can be created below it, which makes the snapshot
  // folder and the capture fail.
  std::ofstream(dir.path / "file") << "x";
  bool started = false;
  const Guest guest = [&started](platform::Pc&) { started = true; };

  HostOptions options{.headless = true, .script = dir.path / "bad.vks"};
  std::ostringstream err;
  EXPECT_EQ(RunGuest(options, guest, err), kHostFailureExitCode);
  EXPECT_EQ(err.str(), (dir.path / "bad.vks").string() + ":2: unknown command 'jump'\n");

  // The same options are mended one fault at a time, so each run gets past the earlier check and
  // fails at the next.
  options.script = dir.path / "shots.vks";
  options.snapshotDirectory = dir.path / "file" / "shots";
  err.str("");
  EXPECT_EQ(RunGuest(options, guest, err), kHostFailureExitCode);
  EXPECT_NE(err.str().find((dir.path / "file" / "shots").string()), std::string::npos) << err.str();

  options.snapshotDirectory = dir.path;
  options.wavFile = dir.path / "file" / "out.wav";
  err.str("");
  EXPECT_EQ(RunGuest(options, guest, err), kHostFailureExitCode);
  EXPECT_EQ(err.str(), "cannot create the audio capture " + options.wavFile.string() + "\n");
  EXPECT_FALSE(started);

  err.str("");
  // An exception that is no HostError still ends in the host failure code, with its what() text
  // behind "internal error: ".
  EXPECT_EQ(RunGuest(
                {.headless = true}, [](platform::Pc&) { throw std::length_error("vector too long"); }, err),
            kHostFailureExitCode);
  EXPECT_EQ(err.str(), "internal error: vector too long\n");

  // Memory runs out: said as what could not be done, never as std::bad_alloc.
  err.str("");
  EXPECT_EQ(RunGuest(
                {.headless = true}, [](platform::Pc&) { throw std::bad_alloc(); }, err),
            kHostFailureExitCode);
  EXPECT_EQ(err.str(), "not enough memory to go on running the program\n");
}

}  // namespace
}  // namespace vk::host
