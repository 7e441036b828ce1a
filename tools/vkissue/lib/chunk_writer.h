#pragma once
// Writes chunks of a file on a thread of its own, so the kernel's copy of
// them into the page cache runs beside the work that fills the next ones.
// A few chunks circulate: filled by the caller, written here, filled again.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace vk::issue {

class ChunkWriter {
 public:
  ChunkWriter(int fd, size_t chunkBytes, size_t chunkCount);
  // Drops the chunks not yet written.
  ~ChunkWriter();
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  // The chunk to fill next, once it is free. Throws nothing: a failed write
  // shows in Failure().
  std::span<uint8_t> NextChunk();
  // Hands the first `bytes` of the chunk from NextChunk() over, to be written at `offset`.
  void Queue(uint64_t offset, size_t bytes);
  // Waits for every chunk queued; the errno of the first write that failed, else 0.
  int Finish();
  // The errno of the first write that failed, else 0.
  [[nodiscard]] int Failure();

 private:
  struct Chunk {
    // Left untouched until filled, so a run of holes costs no memory.
    std::unique_ptr<uint8_t[]> bytes;
    uint64_t offset = 0;
    size_t size = 0;
  };
  void WriteQueued();
  int WriteChunk(const Chunk& chunk);

  const int fd_;
  const size_t chunkBytes_;
  bool reserveSpace_ = true;
  std::vector<Chunk> chunks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Chunks handed over and chunks written, counted from the start; chunk n
  // of either count is chunks_[n % chunks_.size()].
  uint64_t queued_ = 0;
  uint64_t written_ = 0;
  bool stopping_ = false;
  bool dropQueued_ = false;
  int failure_ = 0;
  std::thread thread_;
};

}  // namespace vk::issue
