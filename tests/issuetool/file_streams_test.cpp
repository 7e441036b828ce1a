// The output stream of the streaming commands: bytes back as written,
// however they are cut, with the pages of zeros left as holes.

#include "vkissue/lib/file_streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "test_files.h"

namespace vk::issue::test {
namespace {

constexpr size_t kPage = 4096;

// Over three megabytes of pages, some of zeros: one by one, a long run
// across the stream's write chunks, and at the end (then part of a page
// more); others all zeros but for their first or last byte.
std::vector<uint8_t> MixedPages(size_t& dataPages) {
  constexpr size_t kPages = 800;
  std::vector<uint8_t> bytes(kPages * kPage + 100, 0);
  dataPages = 0;
  for (size_t page = 0; page < kPages; ++page) {
    uint8_t* at = bytes.data() + page * kPage;
    if (page % 7 == 3 || (page >= 300 && page < 600) || page >= 790) continue;
    ++dataPages;
    if (page % 11 == 5) {
      at[kPage - 1] = 1;
    } else if (page % 13 == 6) {
      at[0] = 1;
    } else {
      for (size_t i = 0; i < kPage; ++i) at[i] = static_cast<uint8_t>(1 + (page * 31 + i) % 251);
    }
  }
  return bytes;
}

TEST(OutputStream, WritesEveryByteAndLeavesZeroPagesAsHolesWhateverTheWriteSizes) {
  const TempFolder folder;
  size_t dataPages = 0;
  const std::vector<uint8_t> bytes = MixedPages(dataPages);
  for (const size_t pieceBytes : {kPage, size_t{1}, size_t{1000}, kPage + 1, (size_t{3} << 20) + 5}) {
    SCOPED_TRACE(pieceBytes);
    const std::filesystem::path file = folder.path() / "out.bin";
    OutputStream output(file, file);
    for (size_t at = 0; at < bytes.size(); at += pieceBytes) {
      output.Write(std::span(bytes).subspan(at, std::min(pieceBytes, bytes.size() - at)));
    }
    output.Close();
    EXPECT_EQ(output.BytesWritten(), bytes.size());
    EXPECT_EQ(ReadBytes(file), bytes);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // A few blocks more may hold where the file system keeps track of the holes.
    EXPECT_LE(static_cast<size_t>(status.st_blocks) * 512, (dataPages + 8) * kPage);
  }
}

}  // namespace
}  // namespace vk::issue::test
