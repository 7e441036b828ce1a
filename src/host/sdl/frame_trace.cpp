/*
 * Logs events and presented frames as lines of text, each with a time in microseconds. Event
 * stamps its line with the wall clock, Frame uses the time its caller took, and both go through
 * Line, which writes and flushes. Frames are told apart by hashes of their pixels and palette, not
 * stored.
 */
#include "host/sdl/frame_trace.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "host/common/host_error.h"

namespace vk::host {

namespace {

constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kPrime = 1099511628211ull;

template <typename Bytes>
uint64_t Fnv1a(const Bytes& bytes, uint64_t hash = kOffsetBasis) {
  // The product wraps modulo 2^64, as FNV-1a intends. Passing an earlier result as `hash`
  // continues it over more bytes.
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * kPrime;
  return hash;
}

std::string Hex(uint64_t value) {
  // Sixteen digits and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

uint64_t FrameHash(const platform::Frame& frame) {
  // The pixels are hashed first and the palette continues from there, so the same pixels under
  // other colours give another hash.
  return Fnv1a(frame.palette, Fnv1a(frame.pixels));
}

uint64_t PaletteHash(const platform::Frame& frame) {
  return Fnv1a(frame.palette);
}

bool FrameLit(const platform::Frame& frame) {
  // Works out once which of the 256 colours are not black, so each pixel needs one lookup. Entry 2
  // takes palette bytes 6 to 8.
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

void FrameTrace::Frame(uint64_t presentedUs, const platform::Frame& frame, FramePace pace) {
  Line(presentedUs, "frame " + std::to_string(frame.width) + 'x' + std::to_string(frame.height) + ' ' +
                        Hex(FrameHash(frame)) + ' ' + Hex(PaletteHash(frame)) +
                        (FrameLit(frame) ? " lit" : " dark") + (pace.early ? " early " : " retrace ") +
                        std::to_string(pace.period));
}

void FrameTrace::Underruns(uint64_t count) {
  // The count starts at 0, so a run without underruns logs none until the end line.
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
