// DOS: files of the current directory with safe replacement, plain names
// only, and console output.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "fake_host.h"
#include "platform/termination.h"
#include "platform/virtual_pc.h"
#include "support/file_bytes.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::WriteText;

class DosTest : public ::testing::Test {
 protected:
  DosTest()
      : directory(fs::temp_directory_path() /
                  ("vk-dos-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(directory);
    fs::create_directories(directory);
    pc = std::make_unique<platform::VirtualPc>(
        host, platform::MachineConfig{.directory = directory, .messages = &messages});
  }
  ~DosTest() override {
    pc.reset();
    fs::remove_all(directory);
  }

  platform::Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                           uint8_t* dsdx = nullptr) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.dsdx = dsdx;
    pc->Dos(r);
    return r;
  }
  platform::Registers Create(std::string name) {
    return Call(0x3C00, 0, 0x20, 0, reinterpret_cast<uint8_t*>(name.data()));
  }
  platform::Registers Open(std::string name) {
    return Call(0x3D00, 0, 0, 0, reinterpret_cast<uint8_t*>(name.data()));
  }
  platform::Registers Write(uint16_t handle, std::string text) {
    return Call(0x4000, handle, static_cast<uint16_t>(text.size()), 0,
                reinterpret_cast<uint8_t*>(text.data()));
  }
  platform::Registers Close(uint16_t handle) { return Call(0x3E00, handle); }
  size_t EntriesInDirectory() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
  }

  fs::path directory;
  std::ostringstream messages;
  fakes::FakeHost host;
  std::unique_ptr<platform::VirtualPc> pc;
};

TEST_F(DosTest, CreatedFileReplacesTheOldOneOnlyWhenClosed) {
  WriteText(directory / "VELKOR#4.CFG", "old");
  const auto created = Create("VELKOR#4.CFG");
  ASSERT_FALSE(created.carry);
  EXPECT_EQ(Write(created.ax, "new settings").ax, 12);
  EXPECT_EQ(ReadText(directory / "VELKOR#4.CFG"), "old");
  EXPECT_FALSE(Close(created.ax).carry);
  EXPECT_EQ(ReadText(directory / "VELKOR#4.CFG"), "new settings");
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, NeverClosedCreateLeavesTheOldFileAndNoTemporary) {
  WriteText(directory / "VELKORM1.MOD", "good module");
  const auto created = Create("VELKORM1.MOD");
  Write(created.ax, "half a mod");
  pc.reset();  // the program died before closing
  EXPECT_EQ(ReadText(directory / "VELKORM1.MOD"), "good module");
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, FullDiskGivesAShortWriteAndKeepsTheOldFile) {
  WriteText(directory / "VKGFX001.PCX", "old picture");
  const auto created = Create("VKGFX001.PCX");
  // A file size limit stands in for a full disk: writes past it fail.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const auto written = Write(created.ax, std::string(6000, 'p'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written.carry);
  EXPECT_EQ(written.ax, 4096);
  EXPECT_TRUE(Close(created.ax).carry);
  EXPECT_EQ(ReadText(directory / "VKGFX001.PCX"), "old picture");
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, FailedRenameOnCloseIsReportedAndLeavesTheTarget) {
  fs::create_directory(directory / "VKTEXT#4.001");  // something a file cannot replace
  const auto created = Create("VKTEXT#4.001");
  Write(created.ax, "text");
  const auto closed = Close(created.ax);
  EXPECT_TRUE(closed.carry);
  EXPECT_TRUE(fs::is_directory(directory / "VKTEXT#4.001"));
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, RefusesNamesThatAreNotPlainFileNames) {
  fs::create_directory(directory / "sub");
  for (const std::string name :
       {"../ESCAPE.TXT", "sub/FILE.TXT", "SUB\\FILE.TXT", "C:FILE.TXT", "..", ".", ""}) {
    const auto created = Create(name);
    EXPECT_TRUE(created.carry) << name;
    EXPECT_EQ(created.ax, platform::kDosPathNotFound) << name;
    EXPECT_TRUE(Open(name).carry) << name;
  }
  EXPECT_FALSE(fs::exists(directory.parent_path() / "ESCAPE.TXT"));
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, ReadsAndSeeksFromTheEndAndTheCurrentPosition) {
  WriteText(directory / "VK#04.EXE", "0123456789");
  const auto opened = Open("vk#04.exe");  // DOS names ignore case
  ASSERT_FALSE(opened.carry);
  const uint16_t handle = opened.ax;
  const auto atEnd = Call(0x4202, handle, 0xFFFF, 0xFFFC);  // -4 from the end
  EXPECT_FALSE(atEnd.carry);
  EXPECT_EQ((atEnd.dx << 16) | atEnd.ax, 6);
  Call(0x4201, handle, 0, 1);
  std::string buffer(8, '\0');
  const auto read = Call(0x3F00, handle, 8, 0, reinterpret_cast<uint8_t*>(buffer.data()));
  EXPECT_EQ(read.ax, 3);
  EXPECT_EQ(buffer.substr(0, 3), "789");
  EXPECT_TRUE(Call(0x4200, handle, 0xFFFF, 0xFFFF).carry);  // before the start
  EXPECT_TRUE(Write(handle, "x").carry);                    // opened for reading
  EXPECT_FALSE(Close(handle).carry);
  EXPECT_TRUE(Close(handle).carry);
  EXPECT_EQ(Open("MISSING.CFG").ax, platform::kDosFileNotFound);
}

TEST_F(DosTest, ConsoleOutputReachesTheTextScreenAndTheMessagesAsUtf8) {
  std::string text = "\r\nAkarsz zen\x82t ???$ignored";
  Call(0x0900, 0, 0, 0, reinterpret_cast<uint8_t*>(text.data()));
  Write(2, "VK#04: no mouse\r\n");
  EXPECT_EQ(messages.str(), "\nAkarsz zenét ???VK#04: no mouse\n");
  EXPECT_EQ(pc->TextScreenUtf8().substr(81, 17), "Akarsz zenét ???");
  EXPECT_EQ(pc->Card().Text().CursorRow(), 1);  // standard error stays off the screen
}

TEST_F(DosTest, TerminateThrowsTheExitCode) {
  try {
    Call(0x4C01);
    FAIL() << "4Ch returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
}

}  // namespace
}  // namespace vk
