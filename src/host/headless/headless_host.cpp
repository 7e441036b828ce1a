/*
 * Plays a script against the machine on a virtual clock that moves only when the machine waits in
 * Idle. Idle picks the next instant, AdvanceTo moves the clock and the sound capture together, and
 * RunDueSteps plays the steps due by then. Attach must come before the first wait. The script's
 * end, a quit step and a stop signal all go through SendQuit, which throws HostQuit into the
 * guest.
 */
#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/common/host_error.h"
#include "host/common/stop_signals.h"
#include "host/headless/snapshot.h"
#include "platform/api/termination.h"
#include "platform/retrace_clock.h"

namespace vk::host {

HeadlessHost::HeadlessHost(Script script, HeadlessOutputs outputs)
    : script_(std::move(script)), outputs_(std::move(outputs)) {
  if (!outputs_.wavFile.empty()) capture_.emplace(outputs_.wavFile);
}

void HeadlessHost::Attach(platform::MachineIo& machine) {
  machine_ = &machine;
}

void HeadlessHost::Finish() {
  if (capture_) capture_->Finish();
}

void HeadlessHost::Idle(uint64_t untilUs) {
  // quitUs_ keeps the time of the first quit, so past the grace period each further wait throws
  // again.
  if (quitSent_ && clockUs_ - quitUs_ > kQuitGraceUs) throw platform::HostQuit{};
  if (!quitSent_ && StopSignalled()) SendQuit();
  const int refreshHz = machine_->RefreshHz();
  // A deadline already reached means a poll, which still moves the clock, by kPollQuantumUs or to
  // the next retrace if that is sooner; otherwise a polling guest would stand still in time.
  const uint64_t targetUs =
      untilUs > clockUs_ ? untilUs
                         : std::min(clockUs_ + kPollQuantumUs, platform::NextRetraceUs(clockUs_, refreshHz));
  if (!quitSent_ && nextStepUs_ <= targetUs) {
    // Stops at the step's time, which may be short of the target, so input arrives on schedule; an
    // overdue step runs now, as the clock must not go back.
    AdvanceTo(std::max(clockUs_, nextStepUs_));
    RunDueSteps();
    return;
  }
  AdvanceTo(targetUs);
}

void HeadlessHost::AdvanceTo(uint64_t us) {
  clockUs_ = us;
  if (capture_) capture_->Advance(clockUs_);
}

void HeadlessHost::RunDueSteps() {
  const std::vector<ScriptStep>& steps = script_.steps;
  while (nextStepUs_ <= clockUs_) {
    // SendQuit does not return, so the index below stays in range.
    if (nextStep_ == steps.size() || steps[nextStep_].op == ScriptOp::Quit) SendQuit();
    const ScriptStep& step = steps[nextStep_];
    if (step.op == ScriptOp::Type) {
      TypeNextKey(step);
    } else {
      ++nextStep_;
      Run(step);
    }
  }
}

void HeadlessHost::TypeNextKey(const ScriptStep& step) {
  const std::string_view text = script_.TextOf(step);
  const std::optional<Keystroke> key = KeystrokeFor(text[typedKeys_]);  // checked when parsed
  machine_->PressKey(key->scanCode, key->ascii);
  // One key per retrace: after a, the text abc sends b and c at the next two retraces. The last
  // key adds no wait, so the following step runs at once.
  if (++typedKeys_ < text.size()) {
    WaitRetraces(1);
    return;
  }
  typedKeys_ = 0;
  ++nextStep_;
}

void HeadlessHost::WaitRetraces(uint32_t retraces) {
  if (retraces == 0) return;
  const int refreshHz = machine_->RefreshHz();
  // Counts from the retrace period in progress: a wait of 2 anywhere in period 10 ends at the
  // start of 12.
  nextStepUs_ = platform::RetraceStartUs(platform::RetraceIndex(clockUs_, refreshHz) + retraces, refreshHz);
}

void HeadlessHost::SendQuit() {
  quitSent_ = true;
  quitUs_ = clockUs_;
  throw platform::HostQuit{};
}

void HeadlessHost::Run(const ScriptStep& step) {
  switch (step.op) {
    case ScriptOp::Move:
      machine_->MoveMouse(step.x, step.y);
      break;
    case ScriptOp::Press:
      // The machine is given the whole button state, so buttons_ gathers the bits held: pressing 1
      // and then 2 gives 3, and releasing 1 leaves 2.
      buttons_ = static_cast<uint8_t>(buttons_ | step.button);
      machine_->SetMouseButtons(buttons_);
      break;
    case ScriptOp::Release:
      buttons_ = static_cast<uint8_t>(buttons_ & ~step.button);
      machine_->SetMouseButtons(buttons_);
      break;
    case ScriptOp::Key:
      machine_->PressKey(step.key.scanCode, step.key.ascii);
      break;
    case ScriptOp::Wait:
      WaitRetraces(step.retraces);
      break;
    case ScriptOp::Snapshot:
      TakeSnapshot(std::string(script_.TextOf(step)));
      break;
    case ScriptOp::Type:  // RunDueSteps types it key by key
    case ScriptOp::Quit:  // RunDueSteps ends the run
      break;
  }
}

void HeadlessHost::TakeSnapshot(const std::string& name) {
  platform::Frame frame;
  machine_->RenderFrame(frame);
  WritePng(outputs_.snapshotDirectory / (name + ".png"), frame);
  WriteText(outputs_.snapshotDirectory / (name + ".txt"), machine_->TextScreenUtf8());
}

void HeadlessHost::WarpPointer(int /*x*/, int /*y*/) {
  // There is no pointer of the host's own to move: the script's moves are absolute.
}

void HeadlessHost::OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) {
  if (capture_) capture_->Start(format, source, clockUs_);
}

void HeadlessHost::CloseAudio() {
  if (capture_) capture_->Stop(clockUs_);
}

}  // namespace vk::host
