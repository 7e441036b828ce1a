// DOS: files of the current directory with safe replacement, plain names
// only, and console output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/termination.h"
#include "platform/virtual_pc.h"
#include "support/fake_host.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::ReadText;
using test::WriteText;

// Tells a replaced file from one left alone: a file renamed into place brings its own inode, even
// when its bytes are equal. A file that cannot be examined gives 0.
ino_t Inode(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Each test gets an empty directory and a machine that takes it as its current one. The helpers
// load registers, make one DOS call and hand the registers back, so a test reads the carry flag
// and AX as a program would.
class DosTest : public ::testing::Test {
 protected:
  // The process number and the test's name keep tests that run side by side apart. The directory
  // is removed first in case an earlier run with the same number left one.
  DosTest()
      : directory(fs::temp_directory_path() /
                  ("vk-dos-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(directory);
    fs::create_directories(directory);
    // The machine is given the host, the directory and the address of messages, so those members
    // are declared before pc and outlive it.
    pc = std::make_unique<platform::VirtualPc>(
        host, platform::MachineConfig{.directory = directory, .messages = &messages});
  }
  ~DosTest() override {
    // The machine goes first, so that it lets go of its open files before their directory is
    // removed.
    pc.reset();
    fs::remove_all(directory);
  }

  // Returns the registers as the call left them. The pointer is only lent for the call, which is
  // why the helpers below can pass the data of their own by-value strings.
  platform::Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                           uint8_t* dsdx = nullptr) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.dsdx = dsdx;  // DS:DX, whichever way the call takes it
    r.dsdxBuffer = dsdx;
    pc->Dos(r);
    return r;
  }
  // The string's closing zero byte ends the name, as DOS expects. CX = 20h is the archive
  // attribute.
  platform::Registers Create(std::string name) {
    return Call(0x3C00, 0, 0x20, 0, reinterpret_cast<uint8_t*>(name.data()));
  }
  platform::Registers Open(std::string name) {
    return Call(0x3D00, 0, 0, 0, reinterpret_cast<uint8_t*>(name.data()));
  }
  // The length travels in the 16-bit CX, so a text must stay below 64 KB to arrive whole.
  platform::Registers Write(uint16_t handle, std::string text) {
    return Call(0x4000, handle, static_cast<uint16_t>(text.size()), 0,
                reinterpret_cast<uint8_t*>(text.data()));
  }
  platform::Registers Close(uint16_t handle) { return Call(0x3E00, handle); }
  // Names with a leading dot count too, so a forgotten temporary shows up as one entry too many.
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
  // The handle is still open here: what was written must not be visible under the real name until
  // the close.
  EXPECT_EQ(ReadText(directory / "VELKOR#4.CFG"), "old");
  EXPECT_FALSE(Close(created.ax).carry);
  EXPECT_EQ(ReadText(directory / "VELKOR#4.CFG"), "new settings");
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, NeverClosedCreateLeavesTheOldFileAndNoTemporary) {
  WriteText(directory / "VELKORM1.MOD", "good module");
  const auto created = Create("VELKORM1.MOD");
  Write(created.ax, "half a mod");
  // Destroys the machine while the handle is open. The unfinished file must vanish with it instead
  // of taking the old one's place.
  pc.reset();  // the program died before closing
  EXPECT_EQ(ReadText(directory / "VELKORM1.MOD"), "good module");
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, FullDiskGivesAShortWriteAndKeepsTheOldFile) {
  WriteText(directory / "VKGFX001.PCX", "old picture");
  const auto created = Create("VKGFX001.PCX");
  // The limit lives only inside this lambda, so it is lifted again before the file is closed. The
  // failing close below therefore comes from the short write, not from a limit still in force.
  const auto written = [&] {
    const FileSizeLimit limit(4096);
    return Write(created.ax, std::string(6000, 'p'));
  }();
  // DOS reports a full disk by a count below the one asked for, with carry clear: 4096 of 6000
  // bytes here.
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
  // The one entry is the directory, so the failed close has also removed its temporary.
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

// Storage that keeps the folder elsewhere and refuses the new file.
class RefusingStore final : public platform::FileStore {
 public:
  explicit RefusingStore(int error) : error_(error) {}
  // Fails and leaves the chosen errno behind, from which the close works out the DOS error it
  // returns.
  bool Replace(const fs::path&, const fs::path&) override {
    errno = error_;
    return false;
  }

 private:
  int error_;
};

// Running out of space or of quota must both reach the program as a full disk, while another error
// such as EIO becomes access denied. In each case the old picture stays and no temporary is left.
TEST_F(DosTest, AStoreThatRefusesTheClosedFileFailsTheCloseAndKeepsTheOldFile) {
  const struct {
    int error;
    uint16_t dosError;
  } cases[] = {
      {ENOSPC, platform::kDosDiskFull}, {EDQUOT, platform::kDosDiskFull}, {EIO, platform::kDosAccessDenied}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    WriteText(directory / "VKGFX104.PCX", "old picture");
    RefusingStore store(c.error);
    pc = std::make_unique<platform::VirtualPc>(
        host, platform::MachineConfig{.directory = directory, .fileStore = &store, .messages = &messages});
    const auto created = Create("VKGFX104.PCX");
    Write(created.ax, "new picture");
    const auto closed = Close(created.ax);
    EXPECT_TRUE(closed.carry);
    EXPECT_EQ(closed.ax, c.dosError);
    EXPECT_EQ(ReadText(directory / "VKGFX104.PCX"), "old picture");
    EXPECT_EQ(EntriesInDirectory(), 1u);
    // The machine holds a pointer to store, which ends with this pass of the loop, so it has to go
    // first.
    pc.reset();
  }
}

// Only the first case repeats the old bytes, and only there may the inode stay the same. The
// others put the first difference in the first write, in the second, or in the length alone, so
// equality is known only at the close.
TEST_F(DosTest, CreatingAFileAgainWithItsOwnBytesWritesNothing) {
  const struct {
    const char* old;
    const char* written;  // in two writes, split in the middle
  } cases[] = {
      {"the same picture", "the same picture"},
      {"the same picture", "the same pictures"},  // longer
      {"the same picture", "the same pict"},      // shorter
      {"the same picture", "the same PICTURE"},   // differs in the second write
      {"the same picture", "THE same picture"},   // differs at once
      {"", "a picture"},
      {"a picture", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " -> " + c.written);
    const fs::path target = directory / "VKGFX104.PCX";
    WriteText(target, c.old);
    const ino_t before = Inode(target);
    const std::string written = c.written;
    const auto created = Create("VKGFX104.PCX");
    ASSERT_FALSE(created.carry);
    // Half of 16 characters is 8, so the first write carries "the same" and the second " picture".
    // An odd length gives the extra byte to the second write, and the empty text makes two writes
    // of no bytes.
    EXPECT_EQ(Write(created.ax, written.substr(0, written.size() / 2)).ax, written.size() / 2);
    EXPECT_EQ(Write(created.ax, written.substr(written.size() / 2)).ax, written.size() - written.size() / 2);
    EXPECT_FALSE(Close(created.ax).carry);
    EXPECT_EQ(ReadText(target), written);
    EXPECT_EQ(Inode(target) == before, written == c.old) << "replaced, or left alone";
    EXPECT_EQ(EntriesInDirectory(), 1u);
  }
}

TEST_F(DosTest, ARepeatOfTheSameBytesNeedsNoRoomAndAChangeKeepsTheOldFile) {
  const std::string picture(20000, 'p');
  const auto created = Create("VKGFX104.PCX");
  Write(created.ax, picture);
  ASSERT_FALSE(Close(created.ax).carry);
  // With a limit of 0 no file can grow by a single byte. It holds until the test ends, so it
  // covers both the writes and the closes.
  const FileSizeLimit noRoom(0);
  for (const bool same : {true, false}) {
    const auto again = Create("VKGFX104.PCX");
    ASSERT_FALSE(again.carry);
    // The changed picture differs only in its added last byte. Even so its write reports 0, not
    // the 20000 bytes that match: once the data differs, the new file is needed from its start,
    // and there is no room for it.
    const auto written = Write(again.ax, same ? picture : picture + "!");
    EXPECT_EQ(Close(again.ax).carry, !same) << same;
    EXPECT_EQ(written.ax, same ? picture.size() : 0u) << "a full disk gives a short write";
    EXPECT_EQ(ReadText(directory / "VKGFX104.PCX"), picture);
    EXPECT_EQ(EntriesInDirectory(), 1u);
  }
}

// Renaming a new file over this one needs rights to the directory only, so the file's own mode
// would not stop it. The create itself therefore has to refuse. The lower-case name must still
// find the upper-case file.
TEST_F(DosTest, AReadOnlyFileIsNotReplaced) {
  const fs::path target = directory / "VKGFX104.PCX";
  WriteText(target, "kept");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto created = Create("vkgfx104.pcx");
  EXPECT_TRUE(created.carry);
  EXPECT_EQ(created.ax, platform::kDosAccessDenied);
  EXPECT_EQ(ReadText(target), "kept");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, OnlyRegularFilesOpenAndNothingWaits) {
  // Opening a pipe for reading normally blocks until somebody writes to it. The open below has to
  // return with an error instead of hanging the program.
  ASSERT_EQ(::mkfifo((directory / "VELKOR#4.CFG").c_str(), 0644), 0);
  fs::create_directory(directory / "VELKORM1.MOD");
  for (const char* name : {"VELKOR#4.CFG", "VELKORM1.MOD"}) {
    const auto opened = Open(name);
    EXPECT_TRUE(opened.carry) << name;
    EXPECT_EQ(opened.ax, platform::kDosAccessDenied) << name;
  }
  // Created anew, the settings file takes the pipe's place.
  const auto created = Create("VELKOR#4.CFG");
  Write(created.ax, "settings");
  EXPECT_FALSE(Close(created.ax).carry);
  EXPECT_EQ(ReadText(directory / "VELKOR#4.CFG"), "settings");
}

// A temporary has a leading dot, the target's name, two numbers joined by a dash, and .tmp. Two of
// the eight files fit and are free, so they go. The others stay: one is locked, one lacks the dot,
// one has a letter for a number, two have no numbers, and one has an empty name. The directory
// stays though its name fits.
TEST_F(DosTest, AStartRemovesTheTemporariesOfOursThatNoProcessHolds) {
  const fs::path held = directory / ".VKTEXT#4.001.1-0.tmp";
  for (const char* name :
       {".VKGFX104.PCX.4242-0.tmp", ".VELKOR#4.CFG.1-17.tmp", ".VKTEXT#4.001.1-0.tmp", "VKGFX104.PCX.1-0.tmp",
        ".VKGFX104.PCX.1-x.tmp", ".VKGFX104.PCX.tmp", "..1-0.tmp", ".notes.tmp"}) {
    WriteText(directory / name, "x");
  }
  fs::create_directory(directory / ".DIR.1-0.tmp");
  // A writer still at work holds its temporary locked.
  const int writer = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
  // The lock belongs to this one opening of the file. The machine opens the file separately, so it
  // meets the lock even though both are in the same process.
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  // The clean-up happens while the new machine is constructed, so the files had to be in place
  // before this line.
  pc = std::make_unique<platform::VirtualPc>(
      host, platform::MachineConfig{.directory = directory, .messages = &messages});
  ::close(writer);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(directory))
    left.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order. Sorted by byte value, dots come before capitals and
  // capitals before small letters.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"..1-0.tmp", ".DIR.1-0.tmp", ".VKGFX104.PCX.1-x.tmp",
                                            ".VKGFX104.PCX.tmp", ".VKTEXT#4.001.1-0.tmp", ".notes.tmp",
                                            "VKGFX104.PCX.1-0.tmp"}));
}

TEST_F(DosTest, RefusesNamesThatAreNotPlainFileNames) {
  fs::create_directory(directory / "sub");
  // Both kinds of slash, a drive letter, the two dot names and the empty name are refused, for
  // creating as for opening.
  for (const std::string name :
       {"../ESCAPE.TXT", "sub/FILE.TXT", "SUB\\FILE.TXT", "C:FILE.TXT", "..", ".", ""}) {
    const auto created = Create(name);
    EXPECT_TRUE(created.carry) << name;
    EXPECT_EQ(created.ax, platform::kDosPathNotFound) << name;
    EXPECT_TRUE(Open(name).carry) << name;
  }
  EXPECT_FALSE(fs::exists(directory.parent_path() / "ESCAPE.TXT"));
  // The one entry is sub, so no refused create left a file or a temporary here.
  EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(DosTest, ReadsAndSeeksFromTheEndAndTheCurrentPosition) {
  WriteText(directory / "VK#04.EXE", "0123456789");
  const auto opened = Open("vk#04.exe");  // DOS names ignore case
  ASSERT_FALSE(opened.carry);
  const uint16_t handle = opened.ax;
  // CX:DX form one signed 32-bit distance, 0xFFFFFFFC = -4. From the end of ten bytes that is
  // position 6, returned in DX:AX.
  const auto atEnd = Call(0x4202, handle, 0xFFFF, 0xFFFC);  // -4 from the end
  EXPECT_FALSE(atEnd.carry);
  EXPECT_EQ((atEnd.dx << 16) | atEnd.ax, 6);
  // One byte on from 6 is 7, so the read below asks for eight bytes and gets the three that are
  // left.
  Call(0x4201, handle, 0, 1);
  std::string buffer(8, '\0');
  const auto read = Call(0x3F00, handle, 8, 0, reinterpret_cast<uint8_t*>(buffer.data()));
  EXPECT_EQ(read.ax, 3);
  EXPECT_EQ(buffer.substr(0, 3), "789");
  // As a distance from the start 0xFFFFFFFF is -1, which must fail.
  EXPECT_TRUE(Call(0x4200, handle, 0xFFFF, 0xFFFF).carry);  // before the start
  EXPECT_TRUE(Write(handle, "x").carry);                    // opened for reading
  EXPECT_FALSE(Close(handle).carry);
  // The first close gave the handle up, so the second one finds nothing open.
  EXPECT_TRUE(Close(handle).carry);
  EXPECT_EQ(Open("MISSING.CFG").ax, platform::kDosFileNotFound);
}

TEST_F(DosTest, ConsoleOutputReachesTheTextScreenAndTheMessagesAsUtf8) {
  // Function 09h prints up to the dollar sign, so "ignored" must appear nowhere. Byte 0x82 is é in
  // the PC's character set and comes out as two bytes of UTF-8.
  std::string text = "\r\nAkarsz zen\x82t ???$ignored";
  Call(0x0900, 0, 0, 0, reinterpret_cast<uint8_t*>(text.data()));
  // Handle 2 is standard error. Its text goes to the messages, where the carriage return is
  // dropped.
  Write(2, "VK#04: no mouse\r\n");
  EXPECT_EQ(messages.str(), "\nAkarsz zenét ???VK#04: no mouse\n");
  // Standard error stays off the screen.
  const std::string blank(80, ' ');
  // The text begins with a line break, so row 0 stays blank. The 16 characters and 64 spaces fill
  // row 1, and the loop adds the other 23 of the 25 rows.
  std::string screen = blank + "\n" + "Akarsz zenét ???" + std::string(64, ' ') + "\n";
  for (int row = 2; row < 25; ++row) screen += blank + "\n";
  EXPECT_EQ(pc->TextScreenUtf8(), screen);
}

// The exit code comes from AL and travels as an exception through the machine's DOS call, so
// control never comes back to the caller. FAIL catches a call that returns.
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
