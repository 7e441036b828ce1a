#pragma once
// The options of the host in front of the DOS program, as an emulator takes
// them: the window, the headless run, and the machine's profile. They never
// reach the program.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/virtual_pc.h"

namespace vk::host {

struct HostOptions {
  bool fullscreen = false;
  int scale = 0;  // client pixels per logical pixel; 0: the largest that fits the desktop
  bool headless = false;
  std::filesystem::path script{};             // headless: empty for none
  std::filesystem::path snapshotDirectory{};  // headless: empty for the current folder
  std::filesystem::path wavFile{};            // headless: empty for no capture
  std::filesystem::path traceFile{};          // window: empty for no frame trace
  std::filesystem::path folder{};             // where the program runs; empty for the current folder
  platform::MachineConfig machine{};
};

// Adds --help, --version and the host's options to `app`, filling `options`.
void AddHostOptions(CLI::App& app, HostOptions& options);

// Makes the run's own paths absolute, so that they keep meaning what they
// meant where the command was typed, then enters `options.folder` (when one
// is given); throws HostError when it cannot.
void EnterRunFolder(HostOptions& options);

// Parses the command line into what AddHostOptions (and the caller) added.
// Returns the exit code to end with at once: 0 after --help, --version or
// --check-options, kHostFailureExitCode after a bad option, with the message
// on `err`.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err);

}  // namespace vk::host
