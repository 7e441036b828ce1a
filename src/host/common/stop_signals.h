#pragma once
// SIGINT, SIGTERM and SIGHUP as the user's close of the window: the first
// asks the host to quit at the machine's next wait, so a file being written
// is finished and the program ends through its orderly exit; a second one
// ends the process at once. A signal the parent left ignored stays ignored.

namespace vk::host {

void CatchStopSignals();
[[nodiscard]] bool StopSignalled();

}  // namespace vk::host
