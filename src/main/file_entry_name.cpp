/*
 * Takes a file name from the front of a menu title or refuses it. The title is cut to its length
 * limit, at a zero byte and at trailing spaces, then split at the first dot. Part lengths and
 * characters are checked before the name is compared with devices and the program's own files. An
 * accepted name keeps its spelling and case.
 */
#include "main/file_entry_name.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "archive/archive.h"
#include "main/settings.h"
#include "music/music.h"

namespace vk {

namespace {

constexpr size_t kBaseBytes = 8;
constexpr size_t kExtensionBytes = 3;
// The dot is absent because the check skips only the first one: "A.B.C" passes the length tests as
// base 1, extension 3, and fails at its second dot.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

bool NameCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kNamePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

// DOS answers to a device's name whatever the extension.
bool NamesDevice(std::string_view base) {
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                  "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  return std::any_of(std::begin(kDevices), std::end(kDevices),
                     [base](std::string_view device) { return SameIgnoringCase(base, device); });
}

bool NamesOwnFile(std::string_view name) {
  static constexpr std::string_view kOwnFiles[] = {archive::kProgramFileName, kSettingsFile,
                                                   music::kModule1File, music::kModule2File};
  return std::any_of(std::begin(kOwnFiles), std::end(kOwnFiles),
                     [name](std::string_view own) { return SameIgnoringCase(name, own); });
}

}  // namespace

std::optional<FileEntryName> FileEntryNameOf(std::span<const uint8_t> title) {
  size_t length = std::min(title.size(), kFileEntryNameBytes);
  const auto end = std::find(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(length), 0);
  length = static_cast<size_t>(end - title.begin());
  while (length > 0 && title[length - 1] == ' ') --length;
  const auto name = title.first(length);
  const auto dot = std::find(name.begin(), name.end(), '.');
  const auto base = static_cast<size_t>(dot - name.begin());
  // For "README.TXT" padded to 12 bytes, length is 10 and base 6, so the extension is 10 - 6 - 1 =
  // 3.
  const size_t extension = dot == name.end() ? 0 : length - base - 1;
  // A base of 0 covers an empty title, one of spaces alone and a name such as ".TXT".
  if (base == 0 || base > kBaseBytes || extension > kExtensionBytes) return std::nullopt;
  // "README." has the same extension length as "README", so the dot itself has to tell them apart.
  if (dot != name.end() && extension == 0) return std::nullopt;
  for (size_t i = 0; i < length; ++i) {
    if (i != base && !NameCharacter(name[i])) return std::nullopt;
  }
  const std::string_view text(reinterpret_cast<const char*>(name.data()), length);
  // Devices are matched on the base alone, which refuses "con.txt"; own files need the whole name
  // to match.
  if (NamesDevice(text.substr(0, base)) || NamesOwnFile(text)) return std::nullopt;
  // Starts as 13 zeros and takes at most 12 characters, so the terminator is always there.
  FileEntryName result{};
  std::copy(name.begin(), name.end(), result.begin());
  return result;
}

}  // namespace vk
