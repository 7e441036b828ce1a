#pragma once
// The program on a virtual PC, seen through a tracing Pc, with a fixture
// issue written into a temporary directory:
//
//   test::ProgramMachine m;
//   const uint32_t picture = m.issue.AddPiece(test::WritePcx(image));
//   Program& program = m.Start(chipsetId);  // the issue is complete from here on
//   program.pictureViews.ShowPictureBackdrop(picture);
//   EXPECT_EQ(m.VideoMemory()[0], image.pixels[0]);

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "main/program.h"
#include "platform/virtual_pc.h"
#include "support/fake_host.h"
#include "support/fixture_issue.h"
#include "support/tracing_pc.h"

namespace vk::test {

class ProgramMachine {
 public:
  // The machine as `config` describes it, its DOS directory the temporary
  // one and its DOS output kept in `messages`.
  explicit ProgramMachine(platform::MachineConfig config = {});

  // Writes the executable, makes the program on the chipset's method and
  // mode words, and clears the trace.
  Program& Start(uint8_t chipsetId = 1);
  // The same with another issue's tables, whose executable the test has put
  // into the directory itself.
  Program& StartWith(const data::IssueData& builtIssue, uint8_t chipsetId = 1);
  Program& program() { return *program_; }

  // All eight banks of video memory as one linear array, read back through
  // the chipset's own bank switch; the program's bank cache is invalidated.
  std::vector<uint8_t> VideoMemory();
  // The DAC's 256 entries, read through the ports.
  std::array<uint8_t, 768> Dac();
  // The frame the monitor shows now.
  platform::Frame Frame();

  fakes::FakeHost host;
  TempDirectory directory;
  std::ostringstream messages;  // what DOS printed, as UTF-8
  FixtureIssue issue;
  platform::VirtualPc machine;
  TracingPc pc{machine};

 private:
  std::unique_ptr<Program> program_;
};

}  // namespace vk::test
