#include "host/sdl/frame_trace.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "host/common/host_error.h"

namespace vk::host {

uint64_t FrameHash(const platform::Frame& frame) {
  constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = kOffsetBasis;
  const auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * kPrime; };
  for (const uint8_t pixel : frame.pixels) mix(pixel);
  for (const uint8_t component : frame.palette) mix(component);
  return hash;
}

bool FrameLit(const platform::Frame& frame) {
  std::array<bool, 256> lit{};
  for (size_t i = 0; i < lit.size(); ++i) {
    lit[i] = frame.palette[3 * i] != 0 || frame.palette[3 * i + 1] != 0 || frame.palette[3 * i + 2] != 0;
  }
  for (const uint8_t pixel : frame.pixels) {
    if (lit[pixel]) return true;
  }
  return false;
}

FrameTrace::FrameTrace(const std::filesystem::path& file) : out_(file, std::ios::trunc) {
  if (!out_) throw HostError("cannot write the frame trace " + file.string());
  Event("start");
}

FrameTrace::~FrameTrace() {
  Line(WallUs(), "end underruns " + std::to_string(underruns_));
}

uint64_t FrameTrace::WallUs() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count());
}

void FrameTrace::Event(std::string_view what) {
  Line(WallUs(), what);
}

void FrameTrace::Frame(uint64_t presentedUs, const platform::Frame& frame) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FrameHash(frame)));
  Line(presentedUs, "frame " + std::to_string(frame.width) + 'x' + std::to_string(frame.height) + ' ' + hash +
                        (FrameLit(frame) ? " lit" : " dark"));
}

void FrameTrace::Underruns(uint64_t count) {
  if (count == underruns_) return;
  underruns_ = count;
  Event("underruns " + std::to_string(count));
}

void FrameTrace::Line(uint64_t us, std::string_view what) {
  out_ << us << ' ' << what << '\n';
  // Flushed at once: a run that is killed keeps its trace up to there.
  out_.flush();
}

}  // namespace vk::host
