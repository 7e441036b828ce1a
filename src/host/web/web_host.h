#pragma once
// The page's host: the canvas, the browser's keyboard and mouse, WebAudio
// and the page's clock.
//
// The program's loops block as they do on every host; the browser gets the
// thread back inside Idle, which sleeps (ASYNCIFY unwinds the machine's
// stack into the heap and resumes it from a timer, or at once after an
// input event, as SDL's event wait would). Rather than the machine in a
// worker: one thread keeps the canvas, the input callbacks and WebAudio
// direct, with no SharedArrayBuffer, which a plain static server (without
// cross-origin isolation) cannot give; and it is fast enough: page turns
// show within 3 ms (95th percentile), and the menu, idle, wakes only to
// feed its music. Input events arrive while it sleeps; each wake tops the
// sound queue up and shows the machine's frame as a FramePacer says.
//
// The browser's timers wake a millisecond or more late, longer than the
// retrace lasts, so a machine that waits for the retrace would miss it at
// every wake. Its clock therefore stops at the time it asked to wake, and
// lags the page's clock until the next plain poll, where nobody watches
// the retrace and it catches up at once. A timed wait wakes at a retrace
// only to show a frame not yet shown, and when the sound wants more.
// A polling loop that only waits for input (QuietPolls) sleeps until an
// input, a button change coming due, the sound's next top-up or a frame
// not yet shown; so the menu, idle, wakes only for its music. Another
// plain poll sleeps until the next retrace, or an input, when the one
// before was less than kWebPollSleepUs ago, except for kInputBusyUs after
// a key or a button, when it yields only to let a frame it drew be shown.
// Keys and buttons reach the machine as the window host gives them; the
// browser keeps F5, F11, F12 and whatever is typed with Ctrl or the OS
// key. Alt+Enter toggles full screen.

#include <optional>

#include "host/common/button_queue.h"
#include "host/common/frame_pacer.h"
#include "host/common/machine_host.h"
#include "host/common/quiet_polls.h"
#include "host/web/web_audio.h"
#include "host/web/web_screen.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;

namespace vk::host {

// Polls closer than this are a polling loop.
inline constexpr uint64_t kWebPollSleepUs = 4000;

class WebHost final : public MachineHost {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void Attach(platform::MachineIo& machine) override { machine_ = &machine; }
  void Finish() override {}

  uint64_t NowUs() override;
  void Idle(uint64_t untilUs) override;
  void WarpPointer(int x, int y) override;
  void OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) override;
  void CloseAudio() override;

 private:
  static int OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
  static int OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
  [[nodiscard]] uint64_t WallUs() const;
  // The clock as the host reads it; NowUs is the guest's reading.
  [[nodiscard]] uint64_t MachineUs() const;
  void Sleep(uint64_t us);
  // `feedUs`: when the sound wants more.
  void WaitForInput(std::optional<uint64_t> feedUs);
  void GaveInput();
  // True when it drew a frame.
  bool ShowFrameIfDue(bool atPoll);
  bool HandleKey(const EmscriptenKeyboardEvent& event);
  void HandleMotion(long cssX, long cssY);

  platform::MachineIo* machine_ = nullptr;
  WebScreen screen_;
  WebAudio audio_;
  ButtonQueue buttons_;
  platform::Frame frame_;
  double startMs_ = 0;
  uint64_t lagUs_ = 0;  // how far the machine's clock is behind the page's
  uint64_t lastPollUs_ = 0;
  uint64_t lastInputUs_ = 0;
  uint64_t polls_ = 0;  // plain polls, which the page's tests watch
  FramePacer frames_;
  QuietPolls quiet_;
  struct Point {
    int x;
    int y;
  };
  std::optional<Point> pointer_;  // where the machine's pointer was last put
};

}  // namespace vk::host
