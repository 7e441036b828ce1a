// The streams of the streaming commands: the file's bytes read back whole
// however the asks for them are cut, and bytes back as written, however they
// are cut, with the pages of zeros left as holes.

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

// Asks of the decoder's size, of one byte, and larger than the stream reads
// ahead at once, alone and one after another, over a file of several of those.
TEST(InputStream, ReadsEveryByteOnceWhateverTheAskSizes) {
  const TempFolder folder;
  std::vector<uint8_t> bytes((size_t{3} << 20) / 2 + 7);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 131) ^ (i >> 9));
  const std::filesystem::path file = folder.path() / "in.bin";
  WriteBytes(file, bytes);
  const std::vector<std::vector<size_t>> askCycles = {
      {2048}, {1}, {size_t{1} << 20}, {2048, (size_t{1} << 20) + 3, 1, 5000}};
  for (const std::vector<size_t>& asks : askCycles) {
    SCOPED_TRACE(asks.size() == 1 ? asks[0] : asks.size());
    InputStream input(file);
    EXPECT_EQ(input.FileBytes(), bytes.size());
    std::vector<uint8_t> read;
    std::vector<uint8_t> buffer;
    for (size_t ask = 0;; ++ask) {
      buffer.resize(asks[ask % asks.size()]);
      const size_t n = input.Read(buffer);
      if (n == 0) break;
      read.insert(read.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
    }
    EXPECT_EQ(read, bytes);
  }
}

}  // namespace
}  // namespace vk::issue::test
