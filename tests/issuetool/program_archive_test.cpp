// The pieces as the program reads them, failures included.
#include "vkissue/lib/program_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "archive/dcl/implode.h"
#include "test_files.h"

namespace vk::issue {
namespace {

using Bytes = std::vector<uint8_t>;

// The arrays must stay above `issue`: members are initialised in order of declaration, and it is
// built from them. `pointer` fills the last two places.
struct Tables {
  std::array<uint8_t, data::kMenuTableBytes> menu{};
  std::array<uint8_t, data::kFontBytes> font{};
  std::array<uint8_t, data::kButtonBitmapsBytes> buttons{};
  std::array<uint8_t, data::kPointerBytes> pointer{};
  data::IssueData issue{menu, {}, {}, font, buttons, pointer, pointer};
};

// Joins the parts that a reader hands to its callback, in the order they arrive, so that a test
// can compare the whole output at once.
Bytes Collected(const std::function<void(const std::function<void(std::span<const uint8_t>)>&)>& read) {
  Bytes out;
  read([&](std::span<const uint8_t> part) { out.insert(out.end(), part.begin(), part.end()); });
  return out;
}

TEST(ProgramArchive, ReadsFromTheEndOfTheFileAndReportsWhatTheProgramSays) {
  const Bytes text = {'E', 'g', 'y', 0x0D, 0x0A};
  Bytes archive = dcl::Implode(text, dcl::LiteralMode::Ascii);
  const auto stored = static_cast<uint32_t>(archive.size());
  const Bytes tail = {0x07, 0x06, 0x00, 0x00, 0x00, 0xFF};  // no stream: literal mode 7
  archive.insert(archive.end(), tail.begin(), tail.end());
  // 5000 filler bytes stand before the archive, so an offset counted from the start of the file
  // would hit CCh instead of a piece.
  Bytes file(5000 + archive.size(), 0xCC);
  std::copy(archive.begin(), archive.end(), file.end() - static_cast<ptrdiff_t>(archive.size()));
  const test::TempFolder folder;
  test::WriteBytes(folder.path() / "egy.exe", file);

  Tables tables;
  // The start is a negative distance from the end. The size is made signed before the minus, as
  // negating a size_t would wrap round.
  tables.issue.resources.archiveStartFromEnd = -static_cast<int32_t>(archive.size());
  {
    ProgramArchive reader(folder.path() / "egy.exe", tables.issue);
    EXPECT_EQ(Collected([&](const auto& write) { reader.Explode(0, write); }), text);
    EXPECT_EQ(Collected([&](const auto& write) { reader.ReadToEnd(stored, write); }), tail);
    try {
      // The first byte of a DCL stream is its literal mode, 0 or 1; the 7 here must be reported
      // under the decoder's own error name.
      reader.Explode(stored, [](std::span<const uint8_t>) {});
      ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("ExplodeBadMode"), std::string::npos) << e.what();
    }
  }
  // One byte more than the file has, so the archive would begin before the file does.
  tables.issue.resources.archiveStartFromEnd = -static_cast<int32_t>(file.size() + 1);
  // Opened outside the try block: the shortfall is expected from Explode, and an exception from
  // the constructor would fail the test.
  ProgramArchive reader(folder.path() / "egy.exe", tables.issue);
  try {
    reader.Explode(0, [](std::span<const uint8_t>) {});
    ADD_FAILURE() << "read a file shorter than its archive";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("shorter than its archive"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vk::issue
