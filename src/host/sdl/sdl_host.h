#pragma once
// The host a user sees: a window, the mouse and keyboard, the sound device
// and the wall clock.
//
// Idle pumps SDL's events and shows the machine's frame as a FramePacer
// says. It sleeps in SDL's event wait until `untilUs`; a plain poll sleeps
// too (kPollSleepUs) when the last one was less than that ago, so the
// program's polling loops stay near idle, except for kInputBusyUs after a
// key or a button, while the program works through its answer. Mouse
// buttons reach the machine through a ButtonQueue. F12 writes a screenshot
// (a key the DOS program never reads); Alt+Enter toggles full screen.
// Closing the window throws HostQuit; after it the clock runs ahead of the wall clock wherever
// the machine waits, so the orderly exit is instant, and past kQuitGraceUs
// every wait throws HostQuit again. With a trace file it logs input, frames
// and audio underruns (frame_trace.h).

#include <filesystem>
#include <memory>
#include <optional>

#include "host/common/button_queue.h"
#include "host/common/frame_pacer.h"
#include "host/common/machine_host.h"
#include "host/sdl/frame_trace.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_video.h"

namespace vk::host {

// A quarter of a 60 Hz frame: no one feels it in the pointer, and each poll
// costs SDL a look at the X connection, so shorter sleeps cost CPU in the menu.
inline constexpr uint64_t kPollSleepUs = 4000;

class SdlHost final : public MachineHost {
 public:
  // Throws HostError when no window can be made. With a `settingsFile`
  // the window opens as the last run left it (below the options), and is
  // remembered there when the host ends.
  explicit SdlHost(WindowOptions options, std::optional<std::filesystem::path> settingsFile = std::nullopt,
                   const std::optional<std::filesystem::path>& traceFile = std::nullopt);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Attach(platform::MachineIo& machine) override;
  void Finish() override {}

  uint64_t NowUs() override;
  void Idle(uint64_t untilUs) override;
  void WarpPointer(int x, int y) override;
  void OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) override;
  void CloseAudio() override;

 private:
  [[nodiscard]] uint64_t WallUs() const;
  // Waits up to `us` for an event; handles everything pending.
  void PumpEvents(uint64_t waitUs);
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleMotion(int x, int y);
  // `atPoll`: the machine polls for input, and may get an early frame.
  void ShowFrameIfDue(bool atPoll);
  void GaveInput();
  void ApplyButtonChange();
  void TakeScreenshot();
  void RememberWindow() const;

  std::optional<std::filesystem::path> settingsFile_;
  std::unique_ptr<FrameTrace> trace_;
  platform::MachineIo* machine_ = nullptr;
  std::unique_ptr<SdlVideo> video_;
  SdlAudio audio_;
  uint64_t startTicks_ = 0;
  uint64_t aheadUs_ = 0;  // how far the clock runs ahead of the wall clock after a quit
  uint64_t lastPollUs_ = 0;
  uint64_t lastInputUs_ = 0;
  FramePacer frames_;
  platform::Frame frame_;
  ButtonQueue buttons_;
  std::optional<SDL_Point> pointer_;  // where the machine's pointer was last put
  bool closeRequested_ = false;
  bool quitSent_ = false;
  uint64_t quitUs_ = 0;
};

}  // namespace vk::host
