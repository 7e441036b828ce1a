#pragma once
// Files read and written in pieces, for the commands whose data need not fit
// in memory. Errors throw std::runtime_error with one line naming the file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "vkissue/lib/chunk_writer.h"

namespace vk::issue {

class InputStream {
 public:
  explicit InputStream(const std::filesystem::path& path);
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Up to buffer.size() bytes; 0 at the end of the file.
  size_t Read(std::span<uint8_t> buffer);
  [[nodiscard]] uint64_t FileBytes() const { return fileBytes_; }

 private:
  static constexpr size_t kReadAheadBytes = size_t{256} << 10;
  size_t ReadFile(std::span<uint8_t> buffer);

  std::filesystem::path path_;
  int fd_;
  uint64_t fileBytes_ = 0;
  // Bytes read from the file and not yet asked for, in readAhead_.
  std::unique_ptr<uint8_t[]> readAhead_;
  std::span<uint8_t> ahead_;
};

// Bytes reach the file in large writes on a thread of its own, and only
// Close() says that all of them did. The file is made anew, and may be
// sparse: whole pages of zeros are left as holes.
class OutputStream {
 public:
  // Creates or empties `path`; errors name `shownPath`, the file the user asked for.
  OutputStream(const std::filesystem::path& path, const std::filesystem::path& shownPath);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(std::span<const uint8_t> bytes);
  void Close();
  [[nodiscard]] uint64_t BytesWritten() const { return runOffset_ + held_; }

 private:
  void Append(std::span<const uint8_t> bytes);
  void SkipZeroPage();
  void EndRun();
  [[noreturn]] void Fail(int error) const;

  std::filesystem::path shownPath_;
  int fd_;
  std::unique_ptr<ChunkWriter> writer_;
  // The run of bytes being gathered: where in the file it starts (at a page
  // boundary) and how many bytes of the chunk it fills so far.
  std::span<uint8_t> chunk_;
  uint64_t runOffset_ = 0;
  size_t held_ = 0;
};

}  // namespace vk::issue
