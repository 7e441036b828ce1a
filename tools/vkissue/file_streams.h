#pragma once
// Files read and written in pieces, for the commands whose data need not fit
// in memory. Errors throw std::runtime_error with one line naming the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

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
  std::filesystem::path path_;
  int fd_;
  uint64_t fileBytes_ = 0;
};

// Buffered: bytes reach the file in large writes, and only Close() says
// that all of them did. The file is made anew, and may be sparse.
class OutputStream {
 public:
  // Creates or empties `path`; errors name `shownPath`, the file the user asked for.
  OutputStream(const std::filesystem::path& path, const std::filesystem::path& shownPath);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(std::span<const uint8_t> bytes);
  void Close();
  [[nodiscard]] uint64_t BytesWritten() const { return bytesWritten_; }

 private:
  void Drain();
  void WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
  [[noreturn]] void Fail() const;

  std::filesystem::path shownPath_;
  int fd_;
  std::vector<uint8_t> buffer_;
  size_t held_ = 0;
  uint64_t bytesWritten_ = 0;
};

}  // namespace vk::issue
