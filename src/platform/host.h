#pragma once
// The line between the virtual PC and the real machine it runs on. The
// virtual PC calls a Host for time, waiting, pointer warps and sound; a host
// drives the machine through MachineIo (machine_io.h).

#include <cstddef>
#include <cstdint>

namespace vk::platform {

struct AudioFormat {
  int rateHz = 44100;
  int channels = 2;  // 1 mono, 2 stereo (interleaved)
};

// Renders the sound the player makes. Called on the host's audio thread.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills `frames` frames of signed 16-bit samples; silence when nothing plays.
  virtual void Render(int16_t* interleaved, size_t frames) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The machine's clock in microseconds since the machine was made. The SDL
  // host follows the wall clock; the headless host keeps a virtual clock.
  virtual uint64_t NowUs() = 0;

  // The machine is waiting (input poll, retrace, pause). The host pumps its
  // events, shows a frame when one is due and returns by `untilUs` at the
  // latest; untilUs 0 is a plain poll that should return soon. May throw
  // HostQuit (termination.h) when the user closes the window.
  virtual void Idle(uint64_t untilUs) = 0;

  // The mouse driver moved the pointer itself (function 4); x, y in the
  // 640 x 480 pixels in which the host reports the mouse.
  virtual void WarpPointer(int x, int y) = 0;

  // The player starts or stops producing sound. `source` stays valid until
  // CloseAudio, which never throws: the player closes its audio as it is
  // destroyed, perhaps while an error unwinds the program.
  virtual void OpenAudio(const AudioFormat& format, AudioSource& source) = 0;
  virtual void CloseAudio() = 0;
};

}  // namespace vk::platform
