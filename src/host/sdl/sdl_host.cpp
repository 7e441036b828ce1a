/*
 * Runs the window, input and clock for an attached machine, with nearly all of the work done
 * inside Idle. Idle pumps SDL's events through Handle, which passes keys and motion straight to
 * the machine, while button changes wait in buttons_ until ApplyButtonChange takes them out. A
 * close, a stop signal or a destroyed window only sets closeRequested_, and Idle turns that into
 * HostQuit once the pump has returned. Attach must come before the first Idle, which uses machine_
 * unchecked.
 */
#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>

#include "host/common/host_error.h"
#include "host/common/screenshot.h"
#include "host/common/stop_signals.h"
#include "host/sdl/sdl_keys.h"
#include "platform/api/termination.h"
#include "platform/retrace_clock.h"

namespace vk::host {
namespace {

uint8_t ButtonBit(Uint8 sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return 1;
  if (sdlButton == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

bool IsEnter(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

}  // namespace

SdlHost::SdlHost(WindowOptions options, std::optional<std::filesystem::path> settingsFile,
                 const std::optional<std::filesystem::path>& traceFile)
    : settingsFile_(std::move(settingsFile)) {
  if (settingsFile_) options.remembered = LoadWindowSettings(*settingsFile_);
  // Set before SDL_Init, so that SDL leaves SIGINT and SIGTERM alone; PumpEvents asks
  // StopSignalled instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) throw HostError(std::string("cannot start SDL: ") + SDL_GetError());
  video_ = std::make_unique<SdlVideo>(options);
  SDL_StopTextInput();
  startTicks_ = SDL_GetPerformanceCounter();
  if (traceFile) trace_ = std::make_unique<FrameTrace>(*traceFile);
}

SdlHost::~SdlHost() {
  audio_.Close();
  if (trace_) trace_->Underruns(audio_.Underruns());
  trace_.reset();
  RememberWindow();
  // Asked while video_ still exists. When its destructor leaves SDL's video open, SDL_Quit would
  // close it after all, so that is skipped too.
  const bool stayOpen = video_->MustStayOpen();
  video_.reset();
  if (!stayOpen) SDL_Quit();
}

void SdlHost::Attach(platform::MachineIo& machine) {
  machine_ = &machine;
}

uint64_t SdlHost::WallUs() const {
  // Whole seconds and the rest are converted apart: at 1 GHz, ticks times a million would overflow
  // 64 bits after about five hours. There 2,500,000,000 ticks give 2,000,000 + 500,000 us.
  const uint64_t ticks = SDL_GetPerformanceCounter() - startTicks_;
  const uint64_t perSecond = SDL_GetPerformanceFrequency();
  return ticks / perSecond * platform::kMicrosecondsPerSecond +
         ticks % perSecond * platform::kMicrosecondsPerSecond / perSecond;
}

uint64_t SdlHost::NowUs() {
  return WallUs() + aheadUs_;
}

void SdlHost::Idle(uint64_t untilUs) {
  uint64_t nowUs = NowUs();
  if (quitSent_) {
    if (nowUs - quitUs_ > kQuitGraceUs) throw platform::HostQuit{};
    // Nobody watches any more: time passes at once.
    aheadUs_ += untilUs > nowUs ? untilUs - nowUs : kPollSleepUs;
    return;
  }
  if (untilUs <= nowUs) {
    // What the program drew before this poll shows before any sleep.
    ShowFrameIfDue(true);
    // A poll at 10,000 us after one that ended at 9,000 sleeps up to 4,000 us, unless input came
    // within kInputBusyUs.
    const bool pollingHard = nowUs - lastPollUs_ < kPollSleepUs && nowUs - lastInputUs_ >= kInputBusyUs;
    PumpEvents(pollingHard ? kPollSleepUs : 0);
    // Read after the pump, so the next gap counts only the program's own time; with the sleep
    // included, a tight loop would skip every other sleep.
    lastPollUs_ = NowUs();
  } else {
    for (; nowUs < untilUs; nowUs = NowUs()) {
      // Waking at each retrace lets a changed frame show during a long wait. The min below keeps
      // the unsigned difference from wrapping if nowUs has reached wakeUs.
      const uint64_t wakeUs = std::min(untilUs, platform::NextRetraceUs(nowUs, machine_->RefreshHz()));
      PumpEvents(wakeUs - std::min(wakeUs, nowUs));
      ShowFrameIfDue(false);
      if (closeRequested_) break;
    }
  }
  if (closeRequested_) {
    quitSent_ = true;
    quitUs_ = NowUs();
    throw platform::HostQuit{};
  }
  ApplyButtonChange();
}

void SdlHost::ApplyButtonChange() {
  const auto buttons = buttons_.Due(NowUs());
  if (!buttons) return;
  machine_->SetMouseButtons(*buttons);
  GaveInput();
}

// Keys and buttons come here but motion does not, so moving the mouse alone leaves Idle's poll
// sleep in place.
void SdlHost::GaveInput() {
  lastInputUs_ = NowUs();
}

void SdlHost::PumpEvents(uint64_t waitUs) {
  SDL_Event event;
  const auto waitMs = static_cast<int>(waitUs / 1000);
  // SDL's wait takes whole milliseconds and ends early for an event: 2,500 us waits 2 ms and
  // leaves the rest to Idle's loop. Below 1 ms it would be given 0 and Idle would spin, so the
  // thread sleeps instead.
  if (waitMs > 0) {
    if (SDL_WaitEventTimeout(&event, waitMs) != 0) Handle(event);
  } else if (waitUs > 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
  }
  while (SDL_PollEvent(&event) != 0) Handle(event);
  // Whichever call of SDL's met the loss came back; the run ends here.
  if (video_->DisplayLost()) throw HostError(video_->DisplayLossMessage());
  if (StopSignalled() || video_->WindowGone()) closeRequested_ = true;
}

void SdlHost::ShowFrameIfDue(bool atPoll) {
  const auto look = frames_.Due(NowUs(), machine_->RefreshHz(), atPoll);
  if (!look) return;
  if (frames_.NeedsRender(machine_->ScreenChanges())) {
    machine_->RenderFrame(frame_);
  } else if (!video_->Stale()) {
    return;
  }
  // Show turns down a picture equal to the one on the window, and then neither the pacer nor the
  // trace hears of a frame.
  if (!video_->Show(frame_)) return;
  frames_.Shown(*look);
  if (!trace_) return;
  trace_->Frame(FrameTrace::WallUs(), frame_, {.period = look->period, .early = look->early});
  trace_->Underruns(audio_.Underruns());
}

void SdlHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      video_->Invalidate();
      break;
    case SDL_SYSWMEVENT:
      video_->HandleSystemEvent(event.syswm.msg);
      break;
    case SDL_KEYDOWN:
      if (trace_) trace_->Event("key " + std::to_string(event.key.keysym.scancode));
      HandleKey(event.key);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      // The move goes first, so the machine's pointer is brought to the click even when no motion
      // event came before it.
      HandleMotion(event.button.x, event.button.y);
      if (trace_) {
        trace_->Event(std::string(event.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                      (bit == 1 ? "left" : "right"));
      }
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons_.Press(bit);
      } else {
        buttons_.Release(bit);
      }
      break;
    }
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  if (IsEnter(scancode) && (key.keysym.mod & KMOD_ALT) != 0) {
    // Repeats are swallowed too: a held key toggles once, and the machine never sees this Enter.
    if (key.repeat == 0) video_->ToggleFullscreen();
    return;
  }
  if (scancode == SDL_SCANCODE_F12) {
    if (key.repeat == 0) TakeScreenshot();
    return;
  }
  if (const auto stroke = KeystrokeForSdl(scancode, key.keysym.mod)) {
    machine_->PressKey(stroke->scanCode, stroke->ascii);
    GaveInput();
  }
}

void SdlHost::TakeScreenshot() {
  if (machine_ == nullptr) return;
  machine_->RenderFrame(frame_);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A screenshot that fails costs the run nothing: the user is told why.
  try {
    const auto file = SaveScreenshot(ScreenshotFolder(ProcessEnvironment()), frame_, local);
    std::cerr << "screenshot saved as " << file.string() << '\n';
  } catch (const HostError& e) {
    std::cerr << e.what() << '\n';
  }
}

void SdlHost::RememberWindow() const {
  if (!settingsFile_ || !video_) return;
  // Forgetting the window is no reason to fail the run.
  try {
    SaveWindowSettings(*settingsFile_, video_->Settings());
  } catch (const HostError& e) {
    std::cerr << e.what() << '\n';
  }
}

// Positions outside the picture are clamped to its edge: x 700 becomes 639, -5 becomes 0. A
// repeated position is dropped, so moving straight further out sends nothing.
void SdlHost::HandleMotion(int x, int y) {
  x = std::clamp(x, 0, kLogicalWidth - 1);
  y = std::clamp(y, 0, kLogicalHeight - 1);
  if (pointer_ && pointer_->x == x && pointer_->y == y) return;
  pointer_ = SDL_Point{x, y};
  if (trace_) trace_->Event("move " + std::to_string(x) + ' ' + std::to_string(y));
  machine_->MoveMouse(x, y);
}

void SdlHost::WarpPointer(int x, int y) {
  // The machine's pointer is there now, so the motion the warp makes is
  // no move.
  pointer_ = SDL_Point{x, y};
  video_->WarpPointer(x, y);
}

void SdlHost::OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) {
  audio_.Open(format, source);
}

void SdlHost::CloseAudio() {
  audio_.Close();
}

}  // namespace vk::host
