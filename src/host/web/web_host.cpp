#include "host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string_view>

#include "host/web/web_keys.h"
#include "platform/retrace_clock.h"

// clang-format off
EM_JS(void, vk_web_toggle_fullscreen, (), {
  Module.page.toggleFullscreen();
});
// Gives the thread to the page for `ms` at most, less if an input comes;
// with `ms` below 0, until an input comes. `forInput`: the program waits for
// an input alone; `polls`: its polls for input so far.
EM_ASYNC_JS(void, vk_web_wait, (int ms, bool forInput, double polls), {
  await Module.page.wait(ms, !!forInput, polls);
});
// The input just given to the machine ends the wait, once its event is done.
EM_JS(void, vk_web_wake, (), {
  Module.page.wake();
});
// clang-format on

namespace vk::host {
namespace {

constexpr const char* kCanvas = "#screen";
constexpr int kUntilInput = -1;
constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;

uint8_t ButtonBit(unsigned short domButton) {
  if (domButton == 0) return 1;
  if (domButton == 2) return 2;
  return 0;
}

// Whole milliseconds, rounded up: the browser's timers have no finer grain.
int WaitMs(uint64_t us) {
  return static_cast<int>((us + 999) / 1000);
}

bool StaysTheBrowsers(std::string_view code) {
  return code == "F5" || code == "F11" || code == "F12";
}

}  // namespace

WebHost::WebHost() : startMs_(emscripten_get_now()) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::OnKey);
  emscripten_set_mousemove_callback(kCanvas, this, true, &WebHost::OnMouse);
  emscripten_set_mousedown_callback(kCanvas, this, true, &WebHost::OnMouse);
  // A button let go off the picture is let go all the same.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::OnMouse);
}

WebHost::~WebHost() {
  audio_.Close();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

uint64_t WebHost::WallUs() const {
  return static_cast<uint64_t>((emscripten_get_now() - startMs_) * 1000.0);
}

uint64_t WebHost::NowUs() {
  quiet_.ClockRead();
  return MachineUs();
}

uint64_t WebHost::MachineUs() const {
  return WallUs() - lagUs_;
}

void WebHost::Idle(uint64_t untilUs) {
  uint64_t nowUs = MachineUs();
  if (untilUs <= nowUs) {
    lagUs_ = 0;
    ++polls_;
    const bool shown = ShowFrameIfDue(true);
    const bool pollingHard = nowUs - lastPollUs_ < kWebPollSleepUs && nowUs - lastInputUs_ >= kInputBusyUs;
    const std::optional<uint64_t> feedUs = audio_.Feed();
    if (quiet_.Poll(machine_->ScreenChanges())) {
      WaitForInput(feedUs);
    } else if (pollingHard) {
      Sleep(platform::NextRetraceUs(nowUs, machine_->RefreshHz()) - nowUs);
    } else if (shown) {
      // A frame drawn reaches the screen only once the page has the thread.
      Sleep(0);
    }
    lastPollUs_ = MachineUs();
  } else {
    for (; nowUs < untilUs; nowUs = MachineUs()) {
      // Nothing changes on the screen while the machine waits: a retrace
      // wakes it only for a frame not yet shown.
      uint64_t wakeUs = untilUs;
      if (frames_.Unshown(machine_->ScreenChanges())) {
        wakeUs = std::min(wakeUs, platform::NextRetraceUs(nowUs, machine_->RefreshHz()));
      }
      if (const auto feedUs = audio_.Feed()) wakeUs = std::min(wakeUs, nowUs + *feedUs);
      Sleep(wakeUs - std::min(wakeUs, nowUs));
      // Woken late: the machine wakes when it asked to.
      if (MachineUs() > wakeUs) lagUs_ += MachineUs() - wakeUs;
      ShowFrameIfDue(false);
    }
  }
  if (const auto buttons = buttons_.Due(MachineUs())) {
    machine_->SetMouseButtons(*buttons);
    GaveInput();
  }
}

void WebHost::WaitForInput(std::optional<uint64_t> feedUs) {
  const uint64_t nowUs = MachineUs();
  std::optional<uint64_t> wakeUs;
  const auto wakeBy = [&wakeUs](uint64_t us) { wakeUs = std::min(wakeUs.value_or(us), us); };
  if (frames_.Unshown(machine_->ScreenChanges()))
    wakeBy(platform::NextRetraceUs(nowUs, machine_->RefreshHz()));
  if (const auto buttonUs = buttons_.NextDueUs()) wakeBy(*buttonUs);
  if (feedUs) wakeBy(nowUs + *feedUs);
  vk_web_wait(wakeUs ? WaitMs(*wakeUs - std::min(*wakeUs, nowUs)) : kUntilInput, true,
              static_cast<double>(polls_));
}

void WebHost::GaveInput() {
  lastInputUs_ = MachineUs();
  quiet_.InputGiven();
}

void WebHost::Sleep(uint64_t us) {
  vk_web_wait(WaitMs(us), false, static_cast<double>(polls_));
}

bool WebHost::ShowFrameIfDue(bool atPoll) {
  const auto look = frames_.Due(MachineUs(), machine_->RefreshHz(), atPoll);
  if (!look || !frames_.NeedsRender(machine_->ScreenChanges())) return false;
  machine_->RenderFrame(frame_);
  screen_.Show(frame_);
  frames_.Shown(*look);
  return true;
}

int WebHost::OnKey(int /*eventType*/, const EmscriptenKeyboardEvent* event, void* self) {
  return static_cast<WebHost*>(self)->HandleKey(*event) ? 1 : 0;
}

bool WebHost::HandleKey(const EmscriptenKeyboardEvent& event) {
  const std::string_view code = event.code;
  if (event.metaKey || event.ctrlKey || StaysTheBrowsers(code)) return false;
  if (event.altKey && (code == "Enter" || code == "NumpadEnter")) {
    if (!event.repeat) vk_web_toggle_fullscreen();
    return true;
  }
  const auto stroke = KeystrokeForDom({.code = code,
                                       .key = event.key,
                                       .shift = event.shiftKey != 0,
                                       .ctrl = false,
                                       .alt = event.altKey != 0});
  if (!stroke || machine_ == nullptr) return false;
  machine_->PressKey(stroke->scanCode, stroke->ascii);
  GaveInput();
  vk_web_wake();
  return true;
}

int WebHost::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
  auto& host = *static_cast<WebHost*>(self);
  if (host.machine_ == nullptr) return 0;
  if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (const uint8_t bit = ButtonBit(event->button)) host.buttons_.Release(bit);
  } else {
    host.HandleMotion(event->targetX, event->targetY);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      if (const uint8_t bit = ButtonBit(event->button)) host.buttons_.Press(bit);
    }
  }
  vk_web_wake();
  return eventType == EMSCRIPTEN_EVENT_MOUSEUP ? 0 : 1;
}

void WebHost::HandleMotion(long cssX, long cssY) {
  double cssWidth = 0;
  double cssHeight = 0;
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
      cssWidth <= 0 || cssHeight <= 0) {
    return;
  }
  // The same pixel as the window host's: every mode fills the 640 x 480 area.
  const int x = std::clamp(static_cast<int>(static_cast<double>(cssX) * kLogicalWidth / cssWidth), 0,
                           kLogicalWidth - 1);
  const int y = std::clamp(static_cast<int>(static_cast<double>(cssY) * kLogicalHeight / cssHeight), 0,
                           kLogicalHeight - 1);
  if (pointer_ && pointer_->x == x && pointer_->y == y) return;
  pointer_ = Point{x, y};
  machine_->MoveMouse(x, y);
  quiet_.InputGiven();
}

void WebHost::WarpPointer(int x, int y) {
  // A page cannot move the user's pointer; the machine's is there now, so
  // the next motion to the same pixel is no move.
  pointer_ = Point{x, y};
}

void WebHost::OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) {
  audio_.Open(format, source);
}

void WebHost::CloseAudio() {
  audio_.Close();
}

}  // namespace vk::host
