#include "data/issue_block_finder.h"

#include <algorithm>
#include <functional>

#include "data/issue_block.h"

namespace vk::data {
namespace {

// Adds to `found`, up to two in all, where the headers lie that begin and
// end within `bytes`, counted from `bytesStart`.
void FindHeaders(std::span<const uint8_t> bytes, uint64_t bytesStart, std::vector<uint64_t>& found) {
#ifdef __cpp_lib_boyer_moore_searcher
  const std::boyer_moore_horspool_searcher searcher(kIssueBlockMarker.begin(), kIssueBlockMarker.end());
#else
  // The browser's build (emscripten's libc++) has no Boyer-Moore searcher.
  const std::default_searcher searcher(kIssueBlockMarker.begin(), kIssueBlockMarker.end());
#endif
  for (auto it = std::search(bytes.begin(), bytes.end(), searcher);
       it != bytes.end() && bytes.end() - it >= static_cast<ptrdiff_t>(kIssueBlockHeaderBytes);
       it = std::search(it + 1, bytes.end(), searcher)) {
    const auto at = static_cast<size_t>(it - bytes.begin());
    // Two are enough to refuse the file: however many it holds, no more are kept.
    if (found.size() < 2 && IsIssueBlockHeader(bytes.subspan(at))) found.push_back(bytesStart + at);
  }
}

}  // namespace

void IssueBlockFinder::Feed(std::span<const uint8_t> bytes) {
  window_.insert(window_.end(), bytes.begin(), bytes.end());
  // A header that began in the last part fed and ends in this one is looked at now, and only now.
  FindHeaders(window_, windowStart_, found_);
  const size_t keep = std::min(window_.size(), kIssueBlockHeaderBytes - 1);
  windowStart_ += window_.size() - keep;
  window_.erase(window_.begin(), window_.end() - static_cast<ptrdiff_t>(keep));
}

std::optional<uint64_t> IssueBlockFinder::Offset() const {
  if (found_.size() != 1) return std::nullopt;
  return found_.front();
}

std::string IssueBlockFinder::Trouble() const {
  if (found_.empty()) return "it holds no issue block (not a program image of this magazine?)";
  if (found_.size() > 1) return "it holds more than one issue block";
  return {};
}

std::span<const uint8_t> FindIssueBlock(std::span<const uint8_t> file) {
  // Searched where it lies: the file is in memory already, and may be 20 MB.
  std::vector<uint64_t> found;
  FindHeaders(file, 0, found);
  return found.size() == 1 ? file.subspan(static_cast<size_t>(found.front())) : std::span<const uint8_t>();
}

}  // namespace vk::data
