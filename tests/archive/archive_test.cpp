// The archive behind the program's file: pieces found from the file's end,
// decoded into files that replace old ones only when complete, and failures
// that end the program with a message.

#include "archive/archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/dcl/implode.h"
#include "main/program.h"
#include "platform/api/termination.h"
#include "platform/virtual_pc.h"
#include "stream_builder.h"
#include "support/exit_code.h"
#include "support/fake_host.h"
#include "support/file_bytes.h"
#include "support/fixture_issue.h"
#include "support/tracing_pc.h"

namespace vk::archive {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadBytes;
using test::WriteBytes;

Bytes Text(const std::string& text) {
  return {text.begin(), text.end()};
}

// Repeatable test bytes that differ by seed. The squares alone would repeat after 251 bytes; i /
// 997 shifts the later ones. With seed 7, byte 20 is 407 % 251 = 156, and byte 1000 is 23 + 1 =
// 24. Sums above 255 wrap in the cast.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * i + seed) % 251 + i / 997);
  return bytes;
}

// The blank tables a program needs beside its archive.
struct BlankTables {
  std::array<uint8_t, data::kMenuTableBytes> menuTable{};
  std::array<uint8_t, data::kFontBytes> font{};
  std::array<uint8_t, data::kButtonBitmapsBytes> buttons{};
  std::array<uint8_t, data::kPointerBytes> pointer{};
};

// A program whose "VK#04.EXE" is `codeBytes` of filler and then the pieces
// added, back to back.
class ArchiveTest : public ::testing::Test {
 protected:
  // Users go before what they use: the program was built on the tracer, and the tracer on the
  // machine.
  ~ArchiveTest() override {
    program_.reset();
    tracing_.reset();
    pc_.reset();
  }

  // Gives the piece's offset from the archive's start, which is what OpenPiece and ExtractPiece
  // take. After a first piece of 11 bytes the next one gets 11. Pieces must be added before Start,
  // which writes them to the file.
  uint32_t AddPiece(const Bytes& piece) {
    const auto offset = static_cast<uint32_t>(archive_.size());
    archive_.insert(archive_.end(), piece.begin(), piece.end());
    return offset;
  }

  // Writes the executable with `trailer` behind the archive and makes the program.
  Program& Start(size_t codeBytes = 3000, const Bytes& trailer = {}) {
    // The old program must go before the machine and tracer it was built on are replaced below.
    program_.reset();
    Bytes file(codeBytes, 0xCC);
    file.insert(file.end(), archive_.begin(), archive_.end());
    file.insert(file.end(), trailer.begin(), trailer.end());
    WriteBytes(directory_.path / kProgramFileName, file);
    // The distance comes from the pieces alone, so codeBytes can vary freely: 100 bytes of pieces
    // give -100 behind 0 or 3000 bytes of filler.
    issue_.resources.archiveStartFromEnd = -static_cast<int32_t>(archive_.size());
    pc_ = std::make_unique<platform::VirtualPc>(
        host_, platform::MachineConfig{.directory = directory_.path, .messages = &messages_});
    tracing_ = std::make_unique<test::TracingPc>(*pc_);
    program_ = std::make_unique<Program>(*tracing_, issue_);
    return *program_;
  }

  // Runs `step`, which must end the program; its exit code.
  int ExitCodeOf(const std::function<void()>& step) {
    const int code = test::ExitCodeOf(step);
    // The helper's -1 stands for a step that came back. ADD_FAILURE records this without stopping,
    // so the caller still gets the code to compare.
    if (code == -1) ADD_FAILURE() << "the program did not end";
    return code;
  }

  // Ends the machine, as the program's end does, and lists what is left.
  std::vector<std::string> FilesAfterTheMachine() {
    // References that Start returned are dead from here on, so a test calls this after its last
    // use of the program, or calls Start again.
    program_.reset();
    tracing_.reset();
    pc_.reset();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_.path))
      names.push_back(entry.path().filename());
    // Directory iteration has no fixed order. Expected lists must be in byte order, where
    // VELKORM1.MOD comes before VK#04.EXE, and '#' puts that before VKGFX001.PCX.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Path(const std::string& name) const { return directory_.path / name; }
  // What the program calls goes through it, from Start on.
  test::TracingPc& Tracing() { return *tracing_; }

  // Collects the messages of successive machines, so a test that expects several endings empties
  // it before the next one. Declared ahead of pc_, which holds its address, so that it outlives
  // the machine.
  std::ostringstream messages_;

 private:
  test::TempDirectory directory_;
  Bytes archive_;
  BlankTables tables_;
  // Must stay below tables_, since members are initialised in the order of their declaration.
  data::IssueData issue_{tables_.menuTable, {}, {}, tables_.font, tables_.buttons, tables_.pointer,
                         tables_.pointer};
  fakes::FakeHost host_;
  std::unique_ptr<platform::VirtualPc> pc_;
  std::unique_ptr<test::TracingPc> tracing_;
  std::unique_ptr<Program> program_;
};

// The pieces are extracted in another order than they lie in, with the archive at byte 0, 1 and
// 70,000 of the file; the last is more than 16 bits can hold.
TEST_F(ArchiveTest, ExtractsEachPieceWhereverTheArchiveStartsAndWhateverFollowsIt) {
  const Bytes text =
      Text("ELS\x8F CIKK\r\nEgy r\xA2vid sz\x94veg, ism\x82tl\x82ssel: sz\x94veg, sz\x94veg.\r\n");
  const Bytes module = Pattern(3 * 4096, 7);  // exactly three full blocks
  // Two blocks of 4096 and a rest of 808 bytes, beside the module that has no rest.
  const Bytes picture = Pattern(9000, 1);
  const uint32_t first = AddPiece(dcl::Implode(text, dcl::LiteralMode::Ascii));
  const uint32_t second = AddPiece(dcl::Implode(module));
  // The decoder reads this one's tail and the stored piece behind it ahead.
  const uint32_t third = AddPiece(dcl::Implode(picture));
  AddPiece(Pattern(5000, 3));
  for (const size_t codeBytes : {0, 1, 70'000}) {
    SCOPED_TRACE(codeBytes);
    Program& program = Start(codeBytes);
    program.archive.ExtractPiece(third, "VKGFX001.PCX");
    program.archive.ExtractPiece(first, "VKTEXT#4.001");
    program.archive.ExtractPiece(second, "VELKORM1.MOD");
    EXPECT_EQ(ReadBytes(Path("VKTEXT#4.001")), text);
    EXPECT_EQ(ReadBytes(Path("VELKORM1.MOD")), module);
    EXPECT_EQ(ReadBytes(Path("VKGFX001.PCX")), picture);
    // Comes last in the round because it ends the machine. The exact list also shows that no
    // working file stays behind.
    EXPECT_EQ(FilesAfterTheMachine(),
              (std::vector<std::string>{"VELKORM1.MOD", kProgramFileName, "VKGFX001.PCX", "VKTEXT#4.001"}));
  }
}

TEST_F(ArchiveTest, ReplacesAnExistingFileOfTheSameName) {
  const uint32_t piece = AddPiece(dcl::Implode(Text("new")));
  Program& program = Start();
  WriteBytes(Path("VKTEXT#4.002"), Text("an older and longer text"));
  // The new text is shorter than the old one, so writing over the old bytes without cutting the
  // file would leave a tail and fail the comparison.
  program.archive.ExtractPiece(piece, "VKTEXT#4.002");
  EXPECT_EQ(ReadBytes(Path("VKTEXT#4.002")), Text("new"));
}

TEST_F(ArchiveTest, ReadsThePieceFromItsOffsetAndClosesTheFileAfterIt) {
  AddPiece(Text("first piece"));
  // Nothing follows this piece in the file, so once 4 of its 10 bytes are skipped, a read of 16
  // gets 6 and the next gets 0.
  const uint32_t second = AddPiece(Text("0123456789"));
  Program& program = Start(100);
  for (int round = 0; round < 30; ++round) {  // more rounds than DOS has handles
    program.archive.OpenPiece(second);
    program.archive.SkipForward(4);
    std::array<uint8_t, 16> buffer{};
    ASSERT_EQ(program.archive.ReadArchive(buffer.data(), 16), 6);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 6), "456789");
    EXPECT_EQ(program.archive.ReadArchive(buffer.data(), 16), 0);
    program.archive.ClosePiece();
  }
}

TEST_F(ArchiveTest, APieceSeesNothingOfTheOneDecodedBeforeIt) {
  // A match reaching before the piece's start reads zeros, whatever the
  // decoder held from the previous piece.
  const uint32_t full = AddPiece(dcl::Implode(Pattern(8192, 9)));
  // The match is the first thing in the stream, so there is no output of its own yet to copy from.
  const uint32_t reaching = AddPiece(dcl::testing::StreamBuilder().Match(300, 4000).End({0}));
  Program& program = Start();
  // Both pieces go through the same program: a new Start in between would leave no earlier output
  // to show up in the second.
  program.archive.ExtractPiece(full, "A.BIN");
  Bytes first;
  program.archive.OpenPiece(reaching);
  // Unlike ExtractPiece, this hands the decoded blocks to a callback and returns the decoder's
  // result, and the test opens and closes the piece around it.
  const int result = program.archive.ExplodePiece(
      [&](std::span<const uint8_t> block) { first.insert(first.end(), block.begin(), block.end()); });
  program.archive.ClosePiece();
  EXPECT_EQ(result, dcl::ExplodeOk);
  // Without this check an empty result would pass the next one, which compares it with zeros of
  // its own length.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, Bytes(first.size(), 0));
}

TEST_F(ArchiveTest, EndsWithAMessageWhenTheProgramFileIsMissingOrTooShort) {
  AddPiece(Pattern(100, 1));
  {
    Program& program = Start(0);
    fs::remove(Path(kProgramFileName));
    EXPECT_EQ(ExitCodeOf([&] { program.archive.OpenPiece(0); }), kFailureExitCode);
    EXPECT_NE(messages_.str().find("cannot open VK#04.EXE in the current folder: file not found"),
              std::string::npos)
        << messages_.str();
  }
  {
    Program& program = Start(0);
    // The issue data still tells of a 100-byte archive, so its start would lie 50 bytes before
    // this file's first byte.
    WriteBytes(Path(kProgramFileName), Pattern(50, 1));
    messages_.str("");
    EXPECT_EQ(ExitCodeOf([&] { program.archive.OpenPiece(0); }), kFailureExitCode);
    EXPECT_NE(messages_.str().find("shorter than its archive"), std::string::npos) << messages_.str();
  }
}

TEST_F(ArchiveTest, RefusesAPieceOutsideTheArchiveWithoutReadingBeforeIt) {
  // The piece starts at 0, so `end` is 100, the first offset outside the archive.
  const uint32_t end = AddPiece(Pattern(100, 1)) + 100;
  // The filler gives a wrapped offset somewhere to land: 0xFFFFFF00 taken as -256 from the
  // archive's start at 3000 would be byte 2744, inside the file.
  Program& program = Start(3000);
  // Each as far as DOS's 32-bit moves could turn it back into the file.
  for (const uint32_t offset : {end, end + 1, 0x80000000u, 0xFFFFFF00u}) {
    SCOPED_TRACE(offset);
    messages_.str("");
    EXPECT_EQ(ExitCodeOf([&] { program.archive.OpenPiece(offset); }), kFailureExitCode);
    EXPECT_NE(messages_.str().find("the piece at archive offset " + std::to_string(offset) +
                                   " lies outside the 100-byte archive of VK#04.EXE"),
              std::string::npos)
        << messages_.str();
  }
}

TEST_F(ArchiveTest, AProgramFileOf4GiBOrMoreIsSaidToBeOutOfReachNotShort) {
  AddPiece(Pattern(100, 1));
  Program& program = Start(0);
  // The low 32 bits of this size are 100, just the archive's size, so a size cut to 32 bits would
  // look right.
  fs::resize_file(Path(kProgramFileName), (uint64_t{1} << 32) + 100);  // sparse
  EXPECT_EQ(ExitCodeOf([&] { program.archive.OpenPiece(0); }), kFailureExitCode);
  EXPECT_NE(messages_.str().find("VK#04.EXE is 4 GiB or larger"), std::string::npos) << messages_.str();
  fs::remove(Path(kProgramFileName));
}

TEST_F(ArchiveTest, AFailedExtractionEndsWithAMessageAndKeepsTheOldFile) {
  const Bytes stream = dcl::Implode(Pattern(20'000, 5));
  const uint32_t cut = AddPiece(Bytes(stream.begin(), stream.begin() + 3000));  // the file ends here
  const uint32_t bad = AddPiece({0x02, 0x07, 0x00, 0x00, 0x00, 0x00});
  const Bytes old = Text("the module as it was");
  const struct {
    uint32_t piece;
    const char* message;
  } cases[] = {
      {bad, " does not decode: ExplodeBadDictSize"},
      {cut, " does not decode: ExplodeTruncated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case needs a new machine, because FilesAfterTheMachine ended the last one. The folder
    // stays, so the old module is written afresh too.
    Program& program = Start(10);
    WriteBytes(Path("VELKORM2.MOD"), old);
    messages_.str("");
    EXPECT_EQ(ExitCodeOf([&] { program.archive.ExtractPiece(c.piece, "VELKORM2.MOD"); }), kFailureExitCode);
    const std::string expected =
        "VK#04.EXE: the piece for VELKORM2.MOD at archive offset " + std::to_string(c.piece) + c.message;
    EXPECT_NE(messages_.str().find(expected), std::string::npos) << messages_.str();
    // A partly written new file left behind would add a third name here.
    EXPECT_EQ(FilesAfterTheMachine(), (std::vector<std::string>{"VELKORM2.MOD", kProgramFileName}));
    EXPECT_EQ(ReadBytes(Path("VELKORM2.MOD")), old);
  }
}

TEST_F(ArchiveTest, AFullDiskEndsWithAMessageAndKeepsTheOldFile) {
  // Decodes to 40,000 bytes, four times the limit set below. Start and the old module's WriteBytes
  // come before that limit, since it holds for the whole process, the test's own writes included.
  const uint32_t piece = AddPiece(dcl::Implode(Pattern(40'000, 2)));
  Program& program = Start();
  WriteBytes(Path("VELKORM1.MOD"), Text("old module"));
  // A file size limit stands in for a full disk.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ kills the process; ignored, it lets the write past the limit fail with an
  // error that the program can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, because an unprivileged process can raise it back up to the
  // hard one but cannot raise the hard one again.
  small.rlim_cur = 10'000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const int code = ExitCodeOf([&] { program.archive.ExtractPiece(piece, "VELKORM1.MOD"); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The signal's old handling returns after the limit is lifted, so that no write meets both. The
  // checks wait until then as well.
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(code, kFailureExitCode);
  EXPECT_NE(messages_.str().find("cannot write VELKORM1.MOD: the disk is full"), std::string::npos)
      << messages_.str();
  EXPECT_EQ(FilesAfterTheMachine(), (std::vector<std::string>{"VELKORM1.MOD", kProgramFileName}));
  EXPECT_EQ(ReadBytes(Path("VELKORM1.MOD")), Text("old module"));
}

TEST_F(ArchiveTest, AnOldFileCutShortUnderTheWriteEndsWithAWriteFault) {
  const Bytes module = Pattern(3 * 4096, 5);
  const uint32_t piece = AddPiece(dcl::Implode(module));
  Program& program = Start();
  // The old file holds the same bytes, so the first block is only compared
  // with it; then something else empties it.
  WriteBytes(Path("VELKORM1.MOD"), module);
  int writes = 0;
  // Set after Start, which makes the tracer. AH 40h is DOS's write call, and && lets the counter
  // move on those calls alone, so the file is emptied just before the second write.
  Tracing().beforeCall = [&](const test::InterruptCall& call) {
    if (call.service == test::Service::Dos && call.in.ah() == 0x40 && ++writes == 2) {
      fs::resize_file(Path("VELKORM1.MOD"), 0);
    }
  };
  EXPECT_EQ(ExitCodeOf([&] { program.archive.ExtractPiece(piece, "VELKORM1.MOD"); }), kFailureExitCode);
  EXPECT_NE(messages_.str().find("cannot write VELKORM1.MOD: write fault"), std::string::npos)
      << messages_.str();
}

TEST_F(ArchiveTest, AFileThatCannotTakeItsPlaceEndsWithDosReason) {
  const uint32_t piece = AddPiece(dcl::Implode(Text("text")));
  Program& program = Start();
  std::filesystem::create_directory(Path("VELKORM1.MOD"));
  EXPECT_EQ(ExitCodeOf([&] { program.archive.ExtractPiece(piece, "VELKORM1.MOD"); }), kFailureExitCode);
  // The piece is written to a new file, which cannot replace a folder.
  EXPECT_NE(messages_.str().find("cannot write VELKORM1.MOD: access denied"), std::string::npos)
      << messages_.str();
}

TEST_F(ArchiveTest, EndsWithAMessageWhenTheFileCannotBeCreated) {
  const uint32_t piece = AddPiece(dcl::Implode(Text("text")));
  Program& program = Start();
  // The name carries a path where Create takes a bare DOS name, so the extraction fails before
  // there is a file to write.
  EXPECT_EQ(ExitCodeOf([&] { program.archive.ExtractPiece(piece, "../UP.TXT"); }), kFailureExitCode);
  EXPECT_NE(messages_.str().find("cannot create ../UP.TXT: path not found"), std::string::npos)
      << messages_.str();
  EXPECT_EQ(FilesAfterTheMachine(), (std::vector<std::string>{kProgramFileName}));
}

}  // namespace
}  // namespace vk::archive
