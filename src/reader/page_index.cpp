#include "reader/page_index.h"

#include <algorithm>

#include "reader/article_loader.h"

namespace vk::reader {

namespace {

constexpr size_t kMaxScanBytes = 65'535;
// A page starts behind the LF of its predecessor's last CR.
constexpr size_t kLineEndBytes = 2;

}  // namespace

PageIndex BuildPageIndex(std::span<const uint8_t> text) {
  PageIndex index;
  const size_t end = std::min(text.size(), kMaxScanBytes);
  int lines = 0;
  for (size_t at = 0; at < end; ++at) {
    const uint8_t byte = text[at];
    if (byte == kEndMark) break;
    if (byte != kCarriageReturn || ++lines < kLinesPerPage) continue;
    lines = 0;
    const size_t next = at + kLineEndBytes;
    // A CR right before the EndMark has nothing behind it but leftovers.
    if (next >= end || text[at + 1] == kEndMark || text[next] == kEndMark) continue;
    if (index.lastPage + 1u >= kMaxPages) break;
    index.pageStarts[++index.lastPage] = static_cast<uint16_t>(next);
  }
  return index;
}

}  // namespace vk::reader
