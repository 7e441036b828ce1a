#include "data/issue_block_finder.h"

#include <algorithm>
#include <functional>

#include "data/issue_block.h"

namespace vk::data {

void IssueBlockFinder::Feed(std::span<const uint8_t> bytes) {
  window_.insert(window_.end(), bytes.begin(), bytes.end());
#ifdef __cpp_lib_boyer_moore_searcher
  const std::boyer_moore_horspool_searcher searcher(kIssueBlockMarker.begin(), kIssueBlockMarker.end());
#else
  // The browser's build (emscripten's libc++) has no Boyer-Moore searcher.
  const std::default_searcher searcher(kIssueBlockMarker.begin(), kIssueBlockMarker.end());
#endif
  // A header that began in the last part fed and ends in this one is looked at now, and only now.
  for (auto it = std::search(window_.begin(), window_.end(), searcher);
       it != window_.end() && window_.end() - it >= static_cast<ptrdiff_t>(kIssueBlockHeaderBytes);
       it = std::search(it + 1, window_.end(), searcher)) {
    const auto at = static_cast<size_t>(it - window_.begin());
    // Two are enough to refuse the file: however many it holds, no more are kept.
    if (found_.size() < 2 && IsIssueBlockHeader(std::span<const uint8_t>(window_).subspan(at)))
      found_.push_back(windowStart_ + at);
  }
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
  IssueBlockFinder finder;
  finder.Feed(file);
  const std::optional<uint64_t> offset = finder.Offset();
  return offset ? file.subspan(static_cast<size_t>(*offset)) : std::span<const uint8_t>();
}

}  // namespace vk::data
