#pragma once
// The host for tests and tools: a script instead of a user, a virtual clock
// instead of the wall clock, snapshots instead of a window.
//
// Idle(until) jumps the clock to `until`; a plain poll moves it on by
// kPollQuantumUs, but never past the start of the next retrace, so a loop
// that watches for the retrace sees each one. Script steps run when the
// clock reaches them, and Idle returns right after them, so the machine sees
// each input at the moment it happens. A wait of hundreds of retraces takes
// microseconds.

#include <filesystem>
#include <optional>

#include "host/common/machine_host.h"
#include "host/headless/script.h"
#include "host/headless/wav_capture.h"

namespace vk::host {

inline constexpr uint64_t kPollQuantumUs = 1000;

struct HeadlessOutputs {
  std::filesystem::path snapshotDirectory = ".";
  std::filesystem::path wavFile{};  // empty: no capture
};

class HeadlessHost final : public MachineHost {
 public:
  HeadlessHost(Script script, HeadlessOutputs outputs);

  void Attach(platform::MachineIo& machine) override;
  void Finish() override;

  uint64_t NowUs() override { return clockUs_; }
  void Idle(uint64_t untilUs) override;
  void WarpPointer(int x, int y) override;
  void OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) override;
  void CloseAudio() override;

 private:
  void AdvanceTo(uint64_t us);
  // Runs every step that is due; throws HostQuit at a quit or at the end.
  void RunDueSteps();
  // As closing a window: the script ends here.
  [[noreturn]] void SendQuit();
  void Run(const ScriptStep& step);
  // One key of a `type` line; the next comes a retrace later, as typed.
  void TypeNextKey(const ScriptStep& step);
  void WaitRetraces(uint32_t retraces);
  void TakeSnapshot(const std::string& name);

  Script script_;
  HeadlessOutputs outputs_;
  platform::MachineIo* machine_ = nullptr;
  std::optional<WavCapture> capture_;
  uint64_t clockUs_ = 0;
  size_t nextStep_ = 0;
  size_t typedKeys_ = 0;  // of the Type step at nextStep_
  uint64_t nextStepUs_ = 0;
  uint8_t buttons_ = 0;
  bool quitSent_ = false;
  uint64_t quitUs_ = 0;
};

}  // namespace vk::host
