#include "main/file_entry_name.h"

#include <algorithm>
#include <string_view>

namespace vk {

namespace {

constexpr size_t kBaseBytes = 8;
constexpr size_t kExtensionBytes = 3;
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

bool NameCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kNamePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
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
  const size_t extension = dot == name.end() ? 0 : length - base - 1;
  if (base == 0 || base > kBaseBytes || extension > kExtensionBytes) return std::nullopt;
  if (dot != name.end() && extension == 0) return std::nullopt;
  for (size_t i = 0; i < length; ++i) {
    if (i != base && !NameCharacter(name[i])) return std::nullopt;
  }
  FileEntryName result{};
  std::copy(name.begin(), name.end(), result.begin());
  return result;
}

}  // namespace vk
