/*
 * Runs one job at a time on a fixed set of threads, each calling it with its own index; Wait must
 * come between two Starts, since workers read the job unlocked.
 */
#include "archive/dcl/worker_group.h"

namespace vk::dcl {

WorkerGroup::WorkerGroup(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned worker = 0; worker < threads; ++worker)
    threads_.emplace_back([this, worker] { Serve(worker); });
}

WorkerGroup::~WorkerGroup() {
  // A worker that saw the ending before its round would leave without running the job.
  Wait();
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerGroup::Start(std::function<void(unsigned worker)> job) {
  {
    const std::lock_guard lock(mutex_);
    job_ = std::move(job);
    running_ = static_cast<unsigned>(threads_.size());
    ++round_;
  }
  started_.notify_all();
}

void WorkerGroup::Wait() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
}

void WorkerGroup::Serve(unsigned worker) {
  uint64_t done = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Comparing rounds keeps a worker from running the same job twice.
    started_.wait(lock, [&] { return ending_ || round_ != done; });
    if (ending_) return;
    done = round_;
    lock.unlock();
    job_(worker);
    lock.lock();
    if (--running_ == 0) finished_.notify_one();
  }
}

}  // namespace vk::dcl
