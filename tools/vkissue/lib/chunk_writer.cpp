/*
 * Passes a ring of buffers between one filling thread and one writing thread. The caller takes a
 * buffer with NextChunk, fills it and gives it up with Queue; WriteQueued then has WriteChunk put
 * it in the file. The counts queued_ and written_, guarded by mutex_, say whose turn each buffer
 * is, and changed_ wakes the side that waits.
 */
#include "vkissue/lib/chunk_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vk::issue {

ChunkWriter::ChunkWriter(int fd, size_t chunkBytes, size_t chunkCount)
    : fd_(fd), chunkBytes_(chunkBytes), chunks_(chunkCount) {
  for (Chunk& chunk : chunks_) chunk.bytes = std::make_unique_for_overwrite<uint8_t[]>(chunkBytes);
  thread_ = std::thread([this] { WriteQueued(); });
}

ChunkWriter::~ChunkWriter() {
  {
    const std::lock_guard lock(mutex_);
    dropQueued_ = true;
  }
  Finish();
}

std::span<uint8_t> ChunkWriter::NextChunk() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_ - written_ < chunks_.size(); });
  return {chunks_[queued_ % chunks_.size()].bytes.get(), chunkBytes_};
}

void ChunkWriter::Queue(uint64_t offset, size_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    Chunk& chunk = chunks_[queued_ % chunks_.size()];
    chunk.offset = offset;
    chunk.size = bytes;
    ++queued_;
  }
  changed_.notify_all();
}

int ChunkWriter::Finish() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  return failure_;
}

int ChunkWriter::Failure() {
  const std::lock_guard lock(mutex_);
  return failure_;
}

void ChunkWriter::WriteQueued() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return written_ < queued_ || stopping_; });
    // Stopping alone does not end the loop: chunks still queued are gone through first.
    if (written_ == queued_) return;
    const Chunk& chunk = chunks_[written_ % chunks_.size()];
    if (failure_ == 0 && !dropQueued_) {
      // The lock is released so the caller can fill other chunks meanwhile; this one stays
      // reserved until written_ moves on.
      lock.unlock();
      const int failure = WriteChunk(chunk);
      lock.lock();
      failure_ = failure;
    }
    // Counted even when skipped after a failure, or NextChunk would wait forever.
    ++written_;
    changed_.notify_all();
  }
}

int ChunkWriter::WriteChunk(const Chunk& chunk) {
  // Space taken for the whole chunk at once costs the file system less than
  // page by page as the write goes; where it cannot be taken so, the write
  // takes it.
  if (reserveSpace_ &&
      ::fallocate(fd_, 0, static_cast<off_t>(chunk.offset), static_cast<off_t>(chunk.size)) != 0) {
    // Only a lack of support is passed over; a full disk counts as this chunk's failure.
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    reserveSpace_ = false;
  }
  const uint8_t* bytes = chunk.bytes.get();
  size_t left = chunk.size;
  auto offset = static_cast<off_t>(chunk.offset);
  while (left > 0) {
    const ssize_t n = ::pwrite(fd_, bytes, left, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes += n;
    left -= static_cast<size_t>(n);
    offset += n;
  }
  return 0;
}

}  // namespace vk::issue
