/*
 * Feeds menu titles to the function that takes a DOS file name from them, and compares the result
 * with a table of accepted and refused names. A refused title gives an empty result. The table
 * covers the character set, the 8.3 lengths, and names kept back for the program's own files and
 * for devices.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "main/file_entry_name.h"

namespace vk {
namespace {

struct NameCase {
  std::string_view title;  // as the 31 title bytes begin
  const char* expected;    // nullptr: refused
};

constexpr NameCase kNameCases[] = {
    {"OLVASSEL.TXT and then more", "OLVASSEL.TXT"},
    {"ADAT.BIN                   ", "ADAT.BIN"},
    {"README  / SZERZO", nullptr},  // the space lies inside the first 12 bytes
    {"README      ", "README"},
    {"A.B", "A.B"},
    {"~$#_@(1).{}+", nullptr},
    {"~$#_@(1).{}", "~$#_@(1).{}"},
    {"../ESCAPE.TX", nullptr},
    {"C:AUTOEXEC.B", nullptr},
    {"DIR\\FILE.TXT", nullptr},
    {"TOOLONGNAME.", nullptr},
    {"NINECHARS.TX", nullptr},
    {"FILE.TEXT   ", nullptr},
    {"FILE.       ", nullptr},
    {".HIDDEN     ", nullptr},
    {"A.B.C       ", nullptr},
    {"            ", nullptr},
    {"\x01HEADING    ", nullptr},
    {"F\xA0JL.TXT    ", nullptr},
    {"FIN\0DROPPED", "FIN"},
    // the program's own files and the devices, in any case
    {"VK#04.EXE   ", nullptr},
    {"vk#04.exe   ", nullptr},
    {"VELKOR#4.CFG", nullptr},
    {"VELKORM1.MOD", nullptr},
    {"velkorm2.mod", nullptr},
    {"VK#04.EX    ", "VK#04.EX"},
    {"NUL         ", nullptr},
    {"nul.txt     ", nullptr},
    {"CLOCK$.DAT  ", nullptr},
    {"LPT3        ", nullptr},
    {"LPT4        ", "LPT4"},
    {"CONFIG.SYS  ", "CONFIG.SYS"},
};

TEST(FileEntryName, KeepsOnlyPlainEightDotThreeNames) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(std::string(c.title));
    std::string title(c.title);
    // Pads to the full 31 bytes of a title field.
    title.resize(31, ' ');
    const auto name = FileEntryNameOf({reinterpret_cast<const uint8_t*>(title.data()), title.size()});
    if (c.expected == nullptr) {
      // The message is evaluated only when the check fails, and then the name exists, so the
      // dereference is valid.
      EXPECT_FALSE(name) << name->data();
    } else {
      // Stops the test here on an empty result, before the next line dereferences it.
      ASSERT_TRUE(name);
      EXPECT_STREQ(name->data(), c.expected);
    }
  }
}

}  // namespace
}  // namespace vk
