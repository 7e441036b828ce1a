/*
 * Checks an issue block, then starts the program on it or has the program fail with a message.
 * ReadIssue parses the block and passes the result to EntryOutsideArchive, which tests the offsets
 * in its tables; an empty message means a sound issue. IssueTrouble hands back that message alone,
 * while RunIssue builds a Program and acts on it, so both judge a block by the same test.
 */
#include "main/issue_start.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "archive/archive.h"
#include "data/issue_block.h"
#include "main/program.h"
#include "menu/menu_item.h"

namespace vk {

namespace {

// What the program holds while it fails on a block it could not read.
const data::IssueData& NoIssue() {
  // Static, because the issue below points into this array: both have to last as long as the
  // program built on them.
  static const std::array<uint8_t, data::kIssueBlockBytes> zeros{};
  static const data::IssueData issue{
      std::span(zeros).subspan<data::kIssueBlockMenuTableAt, data::kMenuTableBytes>(),
      {},
      {},
      std::span(zeros).subspan<data::kIssueBlockFontAt, data::kFontBytes>(),
      std::span(zeros).subspan<data::kIssueBlockButtonsAt, data::kButtonBitmapsBytes>(),
      std::span(zeros).subspan<data::kIssueBlockArrowPointerAt, data::kPointerBytes>(),
      std::span(zeros).subspan<data::kIssueBlockDiskPointerAt, data::kPointerBytes>()};
  return issue;
}

// The first table entry that points at or past the archive's end: the
// program would read it from the wrong place, or from nowhere.
std::optional<std::string> EntryOutsideArchive(const data::IssueData& issue) {
  // The archive's start is held as a negative distance, so its size is that number negated: -1000
  // gives 1000 bytes, where offset 999 passes and 1000 does not. Negating in 64 bits keeps the
  // lowest 32-bit value from overflowing.
  const auto archiveBytes = static_cast<uint32_t>(-static_cast<int64_t>(issue.resources.archiveStartFromEnd));
  const auto outside = [&](uint32_t offset, const std::string& entry) -> std::optional<std::string> {
    if (offset < archiveBytes) return std::nullopt;
    return entry + " points at archive offset " + std::to_string(offset) + ", outside the archive of " +
           std::to_string(archiveBytes) + " bytes";
  };
  const data::ResourceDirectory& d = issue.resources;
  const std::pair<uint32_t, const char*> directory[] = {
      {d.titlePicture, "the title picture"}, {d.module1, "the first module"},
      {d.module2, "the second module"},      {d.splashPicture, "the splash picture"},
      {d.infoPicture, "the info picture"},   {d.musicMenuPicture, "the music menu picture"},
      {d.exitPicture, "the exit picture"},   {d.background, "the background"}};
  for (const auto& [offset, name] : directory) {
    if (auto trouble = outside(offset, std::string("the ResourceDirectory entry for ") + name))
      return trouble;
  }
  for (uint16_t page = 0; page < data::kMenuPages; ++page) {
    for (uint8_t row = 0; row < data::kMenuEntriesPerPage; ++row) {
      const menu::MenuItem item = menu::MenuEntry(issue, page, row);
      // The menu opens nothing for such a row, so its offset is not tested.
      if (item.kind == menu::kNothingKind) continue;
      // Counted from 0 here but from 1 in the message: page 0, row 4 is reported as page 1 row 5.
      if (auto trouble = outside(item.archiveOffset, "menu page " + std::to_string(page + 1) + " row " +
                                                         std::to_string(row + 1))) {
        return trouble;
      }
    }
  }
  for (size_t record = 0; record * data::kInlinePictureRecordBytes < issue.inlinePictureTable.size();
       ++record) {
    const uint32_t offset =
        data::IssueBlockU32(issue.inlinePictureTable, record * data::kInlinePictureRecordBytes);
    if (auto trouble = outside(offset, "inline picture " + std::to_string(record))) return trouble;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// Named by the file: the block and its tables are both in it.
std::string ReadIssue(std::span<const uint8_t> issueBlock, std::optional<data::IssueData>& issue) {
  // Callers go by this text, not by whether `issue` holds a value: a block that parses but has an
  // entry outside the archive fills `issue` and still gives trouble.
  std::string trouble;
  try {
    issue = data::ReadIssueBlock(issueBlock);
    trouble = EntryOutsideArchive(*issue).value_or("");
  } catch (const data::IssueBlockError& e) {
    trouble = e.what();
  }
  return trouble.empty() ? trouble : archive::ProgramFileTrouble(trouble);
}

}  // namespace

std::string IssueTrouble(std::span<const uint8_t> issueBlock) {
  std::optional<data::IssueData> issue;
  return ReadIssue(issueBlock, issue);
}

void RunIssue(platform::Pc& pc, std::span<const uint8_t> issueBlock) {
  std::optional<data::IssueData> issue;
  const std::string trouble = ReadIssue(issueBlock, issue);
  // On the heap: the program's state is one large object.
  const auto program = std::make_unique<Program>(pc, trouble.empty() ? *issue : NoIssue());
  // Fail is a member of Program, so one is built even for a bad block. This has to come before
  // Run, which would start on the zeros.
  if (!trouble.empty()) program->Fail(trouble);
  program->Run();
}

}  // namespace vk
