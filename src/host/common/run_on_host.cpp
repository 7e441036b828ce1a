/*
 * Turns the ways a guest's run can end into one exit code.
 */
#include "host/common/run_on_host.h"

#include <new>

#include "host/common/host_error.h"
#include "platform/api/termination.h"

namespace vk::host {

int RunOnHost(MachineHost& host, platform::Pc& pc, const Guest& guest, SharedConsole& console) {
  int code = 0;
  try {
    try {
      guest(pc);
    } catch (const platform::ProgramExit& exit) {
      code = exit.code;
    } catch (const platform::HostQuit&) {
      code = 0;
    }
    // Runs after a return, ProgramExit or HostQuit alike; a HostError from here replaces even the
    // guest's own code.
    host.Finish();
  } catch (const HostError& e) {
    console.Report(e.what());
    return kHostFailureExitCode;
  } catch (const std::bad_alloc&) {
    console.Report("not enough memory to go on running the program");
    return kHostFailureExitCode;
  }
  return code;
}

}  // namespace vk::host
