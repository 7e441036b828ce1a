// vksmoke as a user starts it: bad input ends it with exit code 3 and a
// message that names what is wrong, before anything runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/fixture_issue.h"

namespace {

// An exit code with all text the program printed; the code stays -1 if the shell could not be
// started or the program did not exit by itself, so no expected code matches by accident.
struct Outcome {
  int code = -1;
  std::string output;
};

// The command line goes through the shell: `environment` stands before the quoted program path, so
// it can be a whole `env` call, and callers must quote the paths in `arguments` themselves.
// Standard error joins standard output in one pipe.
Outcome RunVksmoke(const std::string& arguments, const std::string& environment = "") {
  const std::string command = environment + " '" + VKSMOKE_PATH + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome outcome;
  if (pipe == nullptr) return outcome;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) outcome.output += buffer;
  // pclose gives a wait status, not the exit code, so it has to be unpacked; a program ended by a
  // signal counts as -1.
  const int status = pclose(pipe);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class VksmokeCli : public ::testing::Test {
 protected:
  [[nodiscard]] std::string Path(const char* name) const { return (dir_.path / name).string(); }

  vk::test::TempDirectory dir_;
};

TEST_F(VksmokeCli, UnknownScriptCommandNamesItsLine) {
  std::ofstream(Path("bad.vks")) << "# smoke\nwait 2\nsnapshot ok\nteleport 5 5\n";
  const Outcome run =
      RunVksmoke("--headless --script '" + Path("bad.vks") + "' --snapshots '" + Path("s") + "'");
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.output, Path("bad.vks") + ":4: unknown command 'teleport'\n");
  EXPECT_FALSE(std::filesystem::exists(Path("s") + "/ok.png"));
}

TEST_F(VksmokeCli, SnapshotFolderThatTakesNoFilesIsRefused) {
  std::ofstream(Path("shot.vks")) << "snapshot a\n";
  // A plain file stands where the parent folder would be, so the folder "sub" cannot be created
  // below it.
  std::ofstream(Path("file")) << "x";
  const Outcome run =
      RunVksmoke("--headless --script '" + Path("shot.vks") + "' --snapshots '" + Path("file") + "/sub'");
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.output.find(Path("file") + "/sub"), std::string::npos) << run.output;
}

TEST_F(VksmokeCli, BadOptionIsRefused) {
  const Outcome run = RunVksmoke("--card cga");
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.output.find("--card"), std::string::npos) << run.output;
}

// `env -u` takes the variables from the child only, so the result does not depend on the desktop
// the tests run on.
TEST_F(VksmokeCli, AWindowWithoutADisplayIsRefused) {
  // SDL would fall back on a driver that shows nothing.
  const Outcome run = RunVksmoke("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.output.find("no display to open the window on"), std::string::npos) << run.output;
}

TEST_F(VksmokeCli, EmptyScriptEndsTheRunAtOnce) {
  const Outcome run = RunVksmoke("--headless");
  EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace
