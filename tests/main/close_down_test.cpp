// The way out when the window is closed in the middle of its fade: the rest
// of it still runs, and the exit code is the one the way out was taken for.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/video_mode.h"
#include "support/exit_code.h"
#include "support/program_machine.h"

namespace vk {
namespace {

struct WayOut {
  const char* name;
  std::function<void(Program&)> take;
  int exitCode;
  const char* message;
};

TEST(CloseDown, AWindowClosedDuringTheFadeEndsTheWayOutWithItsOwnCode) {
  const WayOut ways[] = {
      {"failure", [](Program& p) { p.Fail("cannot write VKTEXT#4.012"); }, kFailureExitCode,
       "\nVK#04: cannot write VKTEXT#4.012\n"},
      {"shutdown", [](Program& p) { p.Shutdown(); }, 0, ""},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    test::ProgramMachine m;
    Program& program = m.Start();
    program.videoMode.SetVideoMode(display::kResolution640x480);
    program.banks.WriteByte(0, 0, 1);  // something on screen, so the fade is seen
    m.messages.str("");
    int quits = 0;
    m.host.onIdle = [&] {
      if (quits++ == 0) throw platform::HostQuit{};
    };
    const int code = test::ExitCodeOf([&] { way.take(program); });
    EXPECT_GT(quits, 1) << "the fade went on after the quit";
    EXPECT_EQ(code, way.exitCode);
    EXPECT_EQ(m.messages.str(), way.message);
    EXPECT_EQ(m.machine.RefreshHz(), 70) << "back in text mode";
  }
}

}  // namespace
}  // namespace vk
