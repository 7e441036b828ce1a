#pragma once
// The two ways control leaves the program without returning.

namespace vk::platform {

// Thrown by DOS function 4Ch. The host's top level catches it and ends the
// process with `code`; tests catch it in-process.
struct ProgramExit {
  int code;
};

// Thrown from a polling point of the machine when the user closes the host
// window. The program's top level catches it and runs its orderly exit;
// after it the host no longer sleeps, so that exit is immediate. A machine
// that still waits a minute of its clock later gets it again at every wait.
struct HostQuit {};

}  // namespace vk::platform
