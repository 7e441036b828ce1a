#pragma once
// Threads kept for an encoder's life, rather than started anew for every
// block, which a large input would do many thousands of times. Each round,
// every thread runs the same job once, given its own index, while the
// caller goes on.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vk::dcl {

class WorkerGroup {
 public:
  explicit WorkerGroup(unsigned threads);
  // Waits for the round under way, then ends the threads.
  ~WorkerGroup();
  WorkerGroup(const WorkerGroup&) = delete;
  WorkerGroup& operator=(const WorkerGroup&) = delete;

  // Starts a round of `job`, which must not throw; the previous round must
  // have been waited for.
  void Start(std::function<void(unsigned worker)> job);
  // Until every thread has finished the round's job.
  void Wait();

 private:
  void Serve(unsigned worker);

  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  std::function<void(unsigned)> job_;
  uint64_t round_ = 0;
  unsigned running_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vk::dcl
