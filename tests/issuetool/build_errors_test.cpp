// vkissue build on a broken variant of the fixture issue or a wrong program
// image, and list and unpack on a file that holds no sound issue: the message
// names the place, and the output folder stays as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "common/png_io.h"
#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "test_files.h"

namespace vk::issue {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;

// One way to spoil a sound build. A case changes the manifest, shadows a fixture file with one of
// the same relative path in `extra`, or swaps the program image.
struct Breakage {
  const char* name;
  std::function<void(Json& manifest, const fs::path& extra)> apply;  // `extra` is searched first
  const char* says;                                                  // the message holds this
  const char* program = VK_PROGRAM_IMAGE;                            // the --program
  std::function<Bytes(Bytes program)> changeProgram = nullptr;       // if set, the --program so changed
};

// For cases that spoil only the program: the test calls `apply` every time, and an empty
// std::function would throw.
void NoChange(Json&, const fs::path&) {}

// Places in the messages count from 1 while the JSON indexes count from 0, so pages[0][13] is
// "page 1, row 14". Columns count characters: in "ab α" the α is at 4. {pic:D} is letter index 3,
// plus base 2 gives picture 5, past the last valid index 2.
const Breakage kBreakages[] = {
    {"character without a place",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "articles/olvass.txt", "Első sor\nab α\n"); },
     "articles/olvass.txt:2:4: character U+03B1"},
    {"unknown markup",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "articles/arviz.txt", "\n\n  {kep}\n"); },
     "articles/arviz.txt:3:3: unknown markup"},
    {"picture beyond the table",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "articles/masik.txt", "x {pic:D}\n"); },
     "articles/masik.txt:1:3: {pic:D} with base 2 is inline picture 5, but the issue has 3"},
    {"article longer than the viewer's 50 pages",
     [](Json&, const fs::path& extra) {
       std::string text;
       // 1,000 full lines, then "még egy" without a line end, which still counts: 1,001 lines, one
       // over the limit.
       for (int i = 0; i < 1000; ++i) text += "sor\n";
       test::WriteText(extra / "articles/masik.txt", text + "még egy");
     },
     "1001 lines, more than the viewer pages through (1000)"},
    {"file entry that is no 8.3 name",
     [](Json& m, const fs::path&) { m["pages"][0][13]["title"] = "olvassel.txt"; }, "page 1, row 14: "},
    {"file entry named like the program",
     [](Json& m, const fs::path&) { m["pages"][0][13]["title"] = "VK#04.EXE"; }, "page 1, row 14: "},
    {"title too long",
     [](Json& m, const fs::path&) { m["pages"][1][4]["title"] = "Egy nagyon de nagyon hosszú cím"; },
     "page 2, row 5: title too long"},
    {"content in no search folder",
     [](Json& m, const fs::path&) { m["pages"][2][5]["content"] = "pictures/nincs.png"; },
     "page 3, row 6: \"pictures/nincs.png\" is in none of the search folders"},
    {"picture of the wrong size",
     [](Json& m, const fs::path& extra) {
       // The test creates only `extra` itself before calling this.
       fs::create_directories(extra / "pictures");
       // Two pixels of four bytes each, hence the 8 bytes.
       tools::WritePngRgba(extra / "pictures/kicsi.png", 2, 1, std::vector<uint8_t>(8, 0xFF));
       m["pages"][2][5]["content"] = "pictures/kicsi.png";
     },
     "page 3, row 6: "},
    {"one file as two kinds of content",
     [](Json& m, const fs::path&) { m["pages"][2][5]["content"] = "inline/emblem.png"; },
     "page 3, row 6: \"inline/emblem.png\" is used before as another kind of content"},
    {"module without a layout",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "music/FIX2.MOD", "not a module"); },
     "builtIn.module2: music/FIX2.MOD: "},
    {"more inline pictures than the issue block holds",
     [](Json& m, const fs::path&) {
       // Only the first article on page 1 is changed. Its 300 entries name one file yet each takes
       // a record; with one more from the rest of the issue that makes 301, and 301 - 256 = 45 too
       // many.
       for (Json& row : m["pages"][0]) {
         if (row["kind"] == "article") {
           row["pictures"] = Json::array();
           for (int i = 0; i < 300; ++i) row["pictures"].push_back("inline/mark.png");
           break;
         }
       }
     },
     "the InlinePictureTable of 301 records, 45 more than its 256"},
    {"program image without an issue block", NoChange, "it holds no issue block",
     VK_FIXTURE_SOURCE "/files/olvassel.txt"},
    {"program image neither blank nor built", NoChange, "issue block in a state this program does not know",
     VK_PROGRAM_IMAGE,
     [](Bytes program) {
       // The finder returns a view into `program` itself, so subtracting the pointers gives the
       // block's offset in the file. The image must hold a block for this to mean anything.
       const size_t at = static_cast<size_t>(data::FindIssueBlock(program).data() - program.data());
       // The block's present checksum is carried over into the new header, leaving the state as
       // the thing to be refused.
       const auto header =
           data::IssueBlockHeader(0x0100, data::IssueBlockU32(program, at + data::kIssueBlockChecksumAt));
       // Overwrites in place, so the image keeps its length and everything behind the header.
       std::copy(header.begin(), header.end(), program.begin() + static_cast<ptrdiff_t>(at));
       return program;
     }},
};

// Each case gets a fresh folder holding an earlier magazine, runs the real tool as a process, and
// then checks the exit code, the message and the output folder.
TEST(BuildErrors, NameThePlaceAndLeaveTheOutputAsItWas) {
  const Json fixture = Json::parse(test::ReadText(fs::path(VK_FIXTURE_SOURCE) / "manifest.json"));
  for (const Breakage& c : kBreakages) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    const fs::path extra = folder.path() / "extra", out = folder.path() / "out";
    fs::create_directories(extra);
    // A copy, so that one case's changes do not reach the next.
    Json manifest = fixture;
    c.apply(manifest, extra);
    test::WriteText(folder.path() / "manifest.json", manifest.dump(2));
    test::WriteText(out / "VK#04.EXE", "the last good magazine");
    std::string program = c.program;
    if (c.changeProgram) {
      // The changed image goes to a file of its own; the real program image is only read.
      program = (folder.path() / "program.exe").string();
      test::WriteBytes(program, c.changeProgram(test::ReadBytes(c.program)));
    }

    // Folders are searched in the order given, so `extra` must come before the fixture's. The
    // stamp is directed into `out`, where the count of entries below would show it.
    const test::RunResult run = test::Run(
        {VK_ISSUE_TOOL, "build", "--manifest", (folder.path() / "manifest.json").string(), "--search",
         extra.string(), "--search", VK_FIXTURE_SOURCE, "--search", VK_FIXTURE_GENERATED, "--out",
         out.string(), "--program", program, "--stamp", (out / "issue.stamp").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // One line end means a message of exactly one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Compared inside EXPECT_TRUE, so a failure does not print the contents of a whole built
    // magazine.
    EXPECT_TRUE(test::ReadText(out / "VK#04.EXE") == "the last good magazine");
    // One entry is the old magazine alone: no stamp, archive or temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
  }
}

// vkissue list and unpack on a file that holds no sound issue: one line,
// and nothing written.
struct BadFile {
  const char* name;
  // Takes its argument by value, so a case may alter it freely; the first two ignore it and read
  // another file.
  std::function<Bytes(Bytes issueFile)> make;  // from the fixture's VK#04.EXE
  const char* says;
};

// Offset of the issue block in `file`, which must hold one.
size_t BlockAt(const Bytes& file) {
  return static_cast<size_t>(data::FindIssueBlock(file).data() - file.data());
}

const BadFile kBadFiles[] = {
    {"not an issue", [](Bytes) { return test::ReadBytes(fs::path(VK_FIXTURE_SOURCE) / "manifest.json"); },
     "it holds no issue block"},
    {"a blank program image", [](Bytes) { return test::ReadBytes(VK_PROGRAM_IMAGE); }, "issue block blank"},
    {"a table changed after the build",
     [](Bytes file) {
       // Flipping every bit is sure to change the byte. The stored checksum is left as it was and
       // so no longer matches.
       file[BlockAt(file) + data::kIssueBlockFontAt] ^= 0xFF;
       return file;
     },
     "issue block damaged (checksum)"},
    {"the block of another format",
     [](Bytes file) {
       const size_t at = BlockAt(file);
       file[at + data::kIssueBlockVersionAt] = 9;
       // The version lies under the header's own checksum, which covers the block's bytes up to
       // the checksum field. It is computed again here so that the reader gets as far as the
       // version instead of reporting damage.
       data::PutIssueBlockU32(
           std::span(file).subspan(at), data::kIssueBlockHeaderChecksumAt,
           data::IssueBlockChecksum(std::span(file).subspan(at, data::kIssueBlockHeaderChecksumAt)));
       return file;
     },
     "issue block of format version 9"},
    {"bytes appended",
     [](Bytes file) {
       // The block stays intact in this case and the next; only the file around it no longer fits
       // what the block says.
       file.push_back(0);
       return file;
     },
     "is not the one its issue block describes"},
    {"the archive cut short",
     [](Bytes file) {
       file.erase(file.end() - 100, file.end());
       return file;
     },
     "is not the one its issue block describes"},
};

TEST(ReadErrors, ListAndUnpackSayWhatIsWrongAndWriteNothing) {
  const Bytes issueFile = test::ReadBytes(fs::path(VK_FIXTURE_FOLDER) / "VK#04.EXE");
  for (const BadFile& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    const fs::path file = folder.path() / "VK#04.EXE", out = folder.path() / "out";
    test::WriteBytes(file, c.make(issueFile));
    // Stands where unpack would write its own manifest, so an early write would show.
    test::WriteText(out / "manifest.json", "the last unpacked manifest");
    // Both commands run on the same file and folder and must give the same message.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{VK_ISSUE_TOOL, "list", file.string()},
          std::vector<std::string>{VK_ISSUE_TOOL, "unpack", file.string(), out.string()}}) {
      SCOPED_TRACE(command[1]);
      const test::RunResult run = test::Run(command);
      EXPECT_NE(run.exitCode, 0);
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      // Nothing on standard output either: list must not print part of a listing before it finds
      // the fault.
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(test::ReadText(out / "manifest.json"), "the last unpacked manifest");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace vk::issue
