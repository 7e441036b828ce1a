// The start from an issue block: a block that holds no sound issue, or a
// table entry outside the archive, ends it through the failure's way out,
// with one line, exit code 2 and nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/issue_block.h"
#include "main/issue_start.h"
#include "support/exit_code.h"
#include "support/program_machine.h"

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kArchiveBytes = 100;

// A filled block of an archive of 100 bytes, its entries all at offset 0
// but for what `change` sets; then the header, checksum and all.
Bytes Block(const std::function<void(Bytes&)>& change, uint16_t state = data::kIssueBlockFilled) {
  Bytes block(data::kIssueBlockBytes);
  data::PutIssueBlockU32(block, data::kIssueBlockDirectoryAt, static_cast<uint32_t>(-int64_t{kArchiveBytes}));
  change(block);
  const auto header = data::IssueBlockHeader(
      state, data::IssueBlockChecksum(std::span<const uint8_t>(block).subspan(data::kIssueBlockHeaderBytes)));
  std::copy(header.begin(), header.end(), block.begin());
  return block;
}

void Unchanged(Bytes&) {}

struct BadStart {
  const char* name;
  Bytes block;
  const char* says;
};

TEST(IssueStart, ABlockWithoutASoundIssueEndsTheStartWithOneLine) {
  Bytes damaged = Block(Unchanged);
  damaged[data::kIssueBlockFontAt] ^= 1;
  const Bytes whole = Block(Unchanged);
  const BadStart cases[] = {
      {"no block", Bytes(64, 0x90), "VK#04.EXE: no issue block"},
      {"blank", Block(Unchanged, data::kIssueBlockBlank), "VK#04.EXE: issue block blank"},
      {"damaged", damaged, "VK#04.EXE: issue block damaged (checksum)"},
      {"cut short", Bytes(whole.begin(), whole.begin() + 1000), "VK#04.EXE: issue block cut short"},
      {"directory entry outside the archive",
       Block([](Bytes& b) { data::PutIssueBlockU32(b, data::kIssueBlockDirectoryAt + 16, 200); }),
       "VK#04.EXE: the ResourceDirectory entry for the splash picture points at archive offset 200, outside "
       "the archive of 100 bytes"},
      {"menu row outside the archive", Block([](Bytes& b) {
         const size_t item =
             data::kIssueBlockMenuTableAt + (data::kMenuEntriesPerPage + 2) * data::kMenuItemBytes;
         b[item + 33] = 1;  // an article
         data::PutIssueBlockU32(b, item + 34, 150);
       }),
       "VK#04.EXE: menu page 2 row 3 points at archive offset 150"},
      {"inline picture outside the archive", Block([](Bytes& b) {
         data::PutIssueBlockU32(b, data::kIssueBlockInlinePicturesAt, 2);
         data::PutIssueBlockU32(b, data::kIssueBlockInlinePicturesAt + 4 + data::kInlinePictureRecordBytes,
                                kArchiveBytes);
       }),
       "VK#04.EXE: inline picture 1 points at archive offset 100"},
  };
  for (const BadStart& c : cases) {
    SCOPED_TRACE(c.name);
    test::ProgramMachine m;
    const int code = test::ExitCodeOf([&] { RunIssue(m.pc, c.block); });
    EXPECT_EQ(code, kFailureExitCode);
    const std::string said = m.messages.str();
    EXPECT_EQ(said.rfind("\nVK#04: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_TRUE(std::filesystem::is_empty(m.directory.path));
  }
}

}  // namespace
}  // namespace vk
