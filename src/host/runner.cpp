/*
 * Builds the host the options choose, puts a machine on it and runs the guest there. Setup goes
 * from the run folder to the host, the machine and the attachment, and the guest starts only when
 * all of them succeed.
 */
#include "host/runner.h"

#include <exception>
#include <new>
#include <string>

#include "host/common/host_error.h"
#include "host/common/stop_signals.h"
#include "host/common/window_settings.h"
#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "host/sdl/sdl_host.h"
#include "platform/virtual_pc.h"

namespace vk::host {

std::unique_ptr<MachineHost> MakeHost(const HostOptions& options) {
  if (!options.headless) {
    std::optional<std::filesystem::path> traceFile;
    if (!options.traceFile.empty()) traceFile = options.traceFile;
    return std::make_unique<SdlHost>(WindowOptions{.fullscreen = options.fullscreen, .scale = options.scale},
                                     WindowSettingsFile(ProcessEnvironment()), traceFile);
  }
  Script script = options.script.empty() ? Script{} : LoadScript(options.script);
  HeadlessOutputs outputs{.wavFile = options.wavFile};
  if (!options.snapshotDirectory.empty()) outputs.snapshotDirectory = options.snapshotDirectory;
  // Probed only when a folder was named or the script takes snapshots, so other runs need no
  // writable folder.
  if (!options.snapshotDirectory.empty() || TakesSnapshots(script)) {
    PrepareSnapshotDirectory(outputs.snapshotDirectory);
  }
  return std::make_unique<HeadlessHost>(std::move(script), std::move(outputs));
}

int RunGuest(HostOptions options, const Guest& guest, std::ostream& errors) {
  CatchStopSignals();
  SharedConsole console(errors);
  // DOS prints through the console's own stream; written straight to `errors`, an open line would
  // go unnoticed by Report.
  options.machine.messages = &console.Dos();
  try {
    EnterRunFolder(options);
    // Declared before `pc` and so destroyed after it, since the machine keeps a reference to its
    // host.
    const std::unique_ptr<MachineHost> host = MakeHost(options);
    platform::VirtualPc pc(*host, options.machine);
    host->Attach(pc);
    return RunOnHost(*host, pc, guest, console);
  } catch (const HostError& e) {
    console.Report(e.what());
    return kHostFailureExitCode;
  } catch (const std::bad_alloc&) {
    console.Report("not enough memory to set up the machine");
    return kHostFailureExitCode;
  } catch (const std::exception& e) {
    // A fault of ours: still one line and a failing code, not an abort.
    console.Report(std::string("internal error: ") + e.what());
    return kHostFailureExitCode;
  }
}

}  // namespace vk::host
