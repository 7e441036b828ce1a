/*
 * Runs a step and catches only ProgramExit, so an unrelated exception reaches the caller.
 */
#include "support/exit_code.h"

#include "platform/api/termination.h"

namespace vk::test {

int ExitCodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

}  // namespace vk::test
