#pragma once
// Headless audio capture: the player's output as a WAV file, rendered as the
// virtual clock passes. The file follows the clock from the first OpenAudio
// on: a stretch while no audio is open is silence, so the file's timeline is
// the run's.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host.h"

namespace vk::host {

class WavCapture {
 public:
  explicit WavCapture(std::filesystem::path file);

  // Starts pulling from `source` at `nowUs`. The file takes the format of the
  // first start; a later start with another format is a HostError.
  void Start(const platform::AudioFormat& format, platform::AudioSource& source, uint64_t nowUs);
  // Never throws: a write that fails here is reported by Finish.
  void Stop(uint64_t nowUs) noexcept;
  // Renders up to `nowUs`; throws HostError when the file takes no more.
  void Advance(uint64_t nowUs);
  // Writes the header's sizes and closes the file; throws HostError, also
  // for a write that failed earlier. After a failure the capture is over:
  // every call but Finish does nothing.
  void Finish();

 private:
  [[nodiscard]] uint64_t FramesDue(uint64_t nowUs) const;
  void WriteFrames(const int16_t* samples, size_t frames);
  void WriteHeader(uint32_t dataBytes);
  // Ends the capture for good; throws HostError.
  [[noreturn]] void Failed();

  std::filesystem::path file_;
  std::ofstream out_;
  std::string failure_;  // empty while the file takes what is written
  platform::AudioFormat format_;
  platform::AudioSource* source_ = nullptr;
  bool started_ = false;
  uint64_t startUs_ = 0;
  uint64_t framesWritten_ = 0;
  std::vector<int16_t> buffer_;
  std::vector<char> bytes_;
};

}  // namespace vk::host
