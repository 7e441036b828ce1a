#pragma once
// Runs a guest (the magazine program, the smoke program) on a fresh virtual
// PC behind the host that the options choose.

#include <iostream>
#include <memory>

#include "host/common/host_options.h"
#include "host/common/machine_host.h"
#include "host/common/run_on_host.h"

namespace vk::host {

// The process's exit code: the guest's ProgramExit code; 0 when the guest
// returns or lets HostQuit escape; kHostFailureExitCode, with one line on
// `errors` (where DOS prints too), when the host fails (a bad script, a snapshot folder that takes
// no files, a --folder it cannot enter, no window, memory that runs out; any
// other exception as an internal error). A bad script ends the run before the guest starts.
int RunGuest(HostOptions options, const Guest& guest, std::ostream& errors = std::cerr);

// The host the options choose; throws HostError.
std::unique_ptr<MachineHost> MakeHost(const HostOptions& options);

}  // namespace vk::host
