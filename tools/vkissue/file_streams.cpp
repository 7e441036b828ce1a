/*
 * Moves files through raw POSIX descriptors in pieces. Write() gathers bytes in a fixed buffer;
 * whenever that is full, and once more from Close(), Drain() sends its non-zero pages to WriteAt()
 * at absolute offsets. Close() must come last: it flushes the rest and sets the file's length,
 * while the destructor alone drops what is still buffered.
 */
#include "file_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vk::issue {

namespace {

// Large enough that writing costs little beside decoding, small beside the
// commands' memory bound.
constexpr size_t kOutputBufferBytes = size_t{1} << 20;

// Checked for zeros one at a time.
constexpr size_t kPageBytes = 4096;

// Takes at most kPageBytes bytes, since the comparison reads as far into kZeros.
bool IsZero(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint8_t, kPageBytes> kZeros{};
  return std::memcmp(bytes.data(), kZeros.data(), bytes.size()) == 0;
}

std::string Reason() {
  return errno == ENOSPC ? "the disk is full" : std::strerror(errno);
}

}  // namespace

InputStream::InputStream(const std::filesystem::path& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot open " + path.string() + ": " + Reason());
  struct stat status {};
  // When fstat fails, the size stays 0 and reading still works.
  if (::fstat(fd_, &status) == 0) fileBytes_ = static_cast<uint64_t>(status.st_size);
}

InputStream::~InputStream() {
  ::close(fd_);
}

// May return fewer bytes than asked for before the end; a call broken off by a signal is repeated.
size_t InputStream::Read(std::span<uint8_t> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) throw std::runtime_error("cannot read " + path_.string() + ": " + Reason());
  }
}

OutputStream::OutputStream(const std::filesystem::path& path, const std::filesystem::path& shownPath)
    : shownPath_(shownPath),
      fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)),
      buffer_(kOutputBufferBytes) {
  if (fd_ < 0) throw std::runtime_error("cannot create " + shownPath.string() + ": " + Reason());
}

OutputStream::~OutputStream() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputStream::Fail() const {
  throw std::runtime_error("cannot write " + shownPath_.string() + ": " + Reason());
}

void OutputStream::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    // At least 1, since a full buffer is drained at once: with 1,048,000 bytes held, a write of
    // 1000 copies 576, drains, then holds the other 424.
    const size_t n = std::min(bytes.size(), buffer_.size() - held_);
    std::memcpy(buffer_.data() + held_, bytes.data(), n);
    held_ += n;
    bytes = bytes.subspan(n);
    if (held_ == buffer_.size()) Drain();
  }
}

// Pages of zeros are skipped rather than written: the file is new, so they
// read back as zeros all the same, and a huge run of them costs no disk.
void OutputStream::Drain() {
  size_t page = 0;
  while (page < held_) {
    const size_t pageEnd = std::min(page + kPageBytes, held_);
    if (IsZero({buffer_.data() + page, pageEnd - page})) {
      page = pageEnd;
      continue;
    }
    size_t end = pageEnd;
    // Neighbouring pages with data are joined, so that each run takes one WriteAt().
    while (end < held_ && !IsZero({buffer_.data() + end, std::min(end + kPageBytes, held_) - end})) {
      end = std::min(end + kPageBytes, held_);
    }
    WriteAt(bytesWritten_ + page, {buffer_.data() + page, end - page});
    page = end;
  }
  // Skipped zeros count too, so that the next buffer lands at its true offset.
  bytesWritten_ += held_;
  held_ = 0;
}

void OutputStream::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail();
    bytes = bytes.subspan(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
}

void OutputStream::Close() {
  Drain();
  const int fd = fd_;
  // Given up before closing, so that the destructor does not close the descriptor a second time.
  fd_ = -1;
  // The file's length, where it ends in skipped zeros.
  if (::ftruncate(fd, static_cast<off_t>(bytesWritten_)) != 0 || ::close(fd) != 0) Fail();
}

}  // namespace vk::issue
