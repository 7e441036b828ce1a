#include "vkissue/lib/file_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vk::issue {

namespace {

// Writes of a megabyte cost the kernel little more per byte than larger
// ones; three of them in flight keep the writer busy while the next fills.
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr size_t kChunksInFlight = 3;

// Zeros are looked for a page at a time.
constexpr size_t kPageBytes = 4096;
static_assert(kChunkBytes % kPageBytes == 0);

// Word by word in blocks, which the compiler makes vector code of (twice as
// wide where the processor has it), so that a page of zeros costs a fraction
// of copying it and any other page stops at its first block.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
bool IsZeroPage(const uint8_t* page) {
  constexpr size_t kBlockBytes = 256;
  for (size_t block = 0; block < kPageBytes; block += kBlockBytes) {
    uint64_t any = 0;
    for (size_t at = block; at < block + kBlockBytes; at += sizeof(uint64_t)) {
      uint64_t word = 0;
      std::memcpy(&word, page + at, sizeof word);
      any |= word;
    }
    if (any != 0) return false;
  }
  return true;
}

std::string Reason(int error) {
  return error == ENOSPC ? "the disk is full" : std::strerror(error);
}

}  // namespace

InputStream::InputStream(const std::filesystem::path& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot open " + path.string() + ": " + Reason(errno));
  struct stat status {};
  if (::fstat(fd_, &status) == 0) fileBytes_ = static_cast<uint64_t>(status.st_size);
}

InputStream::~InputStream() {
  ::close(fd_);
}

// A decoder asks for a few kilobytes at a time; a read of the file per ask
// cost a whole decompress of real content 8 % of its time.
size_t InputStream::Read(std::span<uint8_t> buffer) {
  if (ahead_.empty()) {
    if (buffer.size() >= kReadAheadBytes) return ReadFile(buffer);
    if (!readAhead_) readAhead_ = std::make_unique_for_overwrite<uint8_t[]>(kReadAheadBytes);
    ahead_ = {readAhead_.get(), ReadFile({readAhead_.get(), kReadAheadBytes})};
  }
  const size_t n = std::min(buffer.size(), ahead_.size());
  std::memcpy(buffer.data(), ahead_.data(), n);
  ahead_ = ahead_.subspan(n);
  return n;
}

size_t InputStream::ReadFile(std::span<uint8_t> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) throw std::runtime_error("cannot read " + path_.string() + ": " + Reason(errno));
  }
}

OutputStream::OutputStream(const std::filesystem::path& path, const std::filesystem::path& shownPath)
    : shownPath_(shownPath), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
  if (fd_ < 0) throw std::runtime_error("cannot create " + shownPath.string() + ": " + Reason(errno));
  writer_ = std::make_unique<ChunkWriter>(fd_, kChunkBytes, kChunksInFlight);
  chunk_ = writer_->NextChunk();
}

OutputStream::~OutputStream() {
  writer_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void OutputStream::Fail(int error) const {
  throw std::runtime_error("cannot write " + shownPath_.string() + ": " + Reason(error));
}

// Whole pages of zeros are skipped rather than written: the file is new, so
// they read back as zeros all the same, and a huge run of them costs no
// disk. A page that comes whole in `bytes` is looked at where it lies,
// before any copy; one that comes in pieces, once they are gathered.
void OutputStream::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const size_t gathered = held_ % kPageBytes;
    const size_t n = std::min(bytes.size(), kPageBytes - gathered);
    if (n == kPageBytes && IsZeroPage(bytes.data())) {
      SkipZeroPage();
    } else {
      Append(bytes.first(n));
      if (gathered + n == kPageBytes && n != kPageBytes && IsZeroPage(chunk_.data() + held_ - kPageBytes)) {
        held_ -= kPageBytes;
        SkipZeroPage();
      } else if (held_ == chunk_.size()) {
        EndRun();
      }
    }
    bytes = bytes.subspan(n);
  }
}

void OutputStream::Append(std::span<const uint8_t> bytes) {
  std::memcpy(chunk_.data() + held_, bytes.data(), bytes.size());
  held_ += bytes.size();
}

void OutputStream::SkipZeroPage() {
  EndRun();
  runOffset_ += kPageBytes;
}

// Hands the run gathered to the writer; the next starts where it ends.
void OutputStream::EndRun() {
  if (held_ == 0) return;
  writer_->Queue(runOffset_, held_);
  runOffset_ += held_;
  held_ = 0;
  if (const int failure = writer_->Failure(); failure != 0) Fail(failure);
  chunk_ = writer_->NextChunk();
}

void OutputStream::Close() {
  EndRun();
  if (const int failure = writer_->Finish(); failure != 0) Fail(failure);
  const int fd = fd_;
  fd_ = -1;
  // The file's length, where it ends in skipped zeros.
  if (::ftruncate(fd, static_cast<off_t>(runOffset_)) != 0 || ::close(fd) != 0) Fail(errno);
}

}  // namespace vk::issue
