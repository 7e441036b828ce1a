#pragma once
// The ways a subsystem ends the program; the program's top level answers
// them, so that a subsystem needs nothing more of it to end it.

#include <cstdlib>
#include <string_view>

namespace vk::services {

class ProgramEnd {
 public:
  // The one orderly way out: the closing steps, then exit code 0.
  [[noreturn]] void Shutdown() {
    EndInOrder();
    std::abort();
  }
  // The screen put back as at an orderly exit, then one line naming `what`
  // on standard error and the failure's exit code.
  [[noreturn]] void Fail(std::string_view what) {
    EndWithFailure(what);
    std::abort();  // the end never comes back
  }
  // The start-up checks' exit after their message: no clean-up.
  [[noreturn]] void ExitAtOnce(int code) {
    EndAtOnce(code);
    std::abort();
  }

 protected:
  ~ProgramEnd() = default;

 private:
  virtual void EndInOrder() = 0;
  virtual void EndWithFailure(std::string_view what) = 0;
  virtual void EndAtOnce(int code) = 0;
};

}  // namespace vk::services
