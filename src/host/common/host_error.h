#pragma once
// The host's own failures: a bad option, a bad script, a snapshot or capture
// that cannot be written, a window that cannot be opened. They end the run
// with kHostFailureExitCode, apart from the program's own codes 0, 1 and 2.

#include <stdexcept>

namespace vk::host {

inline constexpr int kHostFailureExitCode = 3;

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vk::host
