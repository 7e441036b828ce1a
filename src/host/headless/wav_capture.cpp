/*
 * Writes 16-bit PCM audio whose length follows the clock passed in. Start writes a header with
 * empty sizes and fills any gap with silence, Advance and Stop render what has come due, and
 * Finish goes back to put the real sizes in the header. framesWritten_ is the position in the
 * file, and each call compares it with FramesDue to learn how much to add. Once failure_ is set,
 * nothing more is written.
 */
#include "host/headless/wav_capture.h"

#include <algorithm>
#include <array>

#include "host/common/host_error.h"
#include "platform/retrace_clock.h"

namespace vk::host {
namespace {

constexpr size_t kChunkFrames = 4096;
constexpr size_t kHeaderBytes = 44;
constexpr int kBitsPerSample = 16;

// Lowest byte first, as WAV wants: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
void PutLe(std::array<char, kHeaderBytes>& header, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

WavCapture::WavCapture(std::filesystem::path file) : file_(std::move(file)) {
  // Made at once, so a path that takes no file ends the run before it starts.
  out_.open(file_, std::ios::binary | std::ios::trunc);
  if (!out_) throw HostError("cannot create the audio capture " + file_.string());
}

void WavCapture::Start(const platform::AudioFormat& format, platform::AudioSource& source, uint64_t nowUs) {
  if (!failure_.empty()) return;
  if (!started_) {
    if (format.rateHz <= 0 || (format.channels != 1 && format.channels != 2)) {
      throw HostError("audio capture: unsupported format");
    }
    format_ = format;
    startUs_ = nowUs;
    started_ = true;
    // Holds the place of the 44 header bytes so that samples follow them; Finish overwrites it.
    WriteHeader(0);
  } else if (format.rateHz != format_.rateHz || format.channels != format_.channels) {
    throw HostError("audio capture: the audio format changed during the run");
  }
  // Silence for the time no audio was open.
  const uint64_t gap = FramesDue(nowUs) - std::min(FramesDue(nowUs), framesWritten_);
  // Also clears what an earlier source left in the buffer, which would otherwise be written as the
  // silence.
  buffer_.assign(kChunkFrames * static_cast<size_t>(format_.channels), 0);
  // The gap is 0 when the file already reaches nowUs. Half a second at 44100 Hz is 22050 frames:
  // five chunks of 4096 and one of 1570.
  for (uint64_t done = 0; done < gap;) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(kChunkFrames, gap - done));
    WriteFrames(buffer_.data(), frames);
    done += frames;
  }
  source_ = &source;
}

void WavCapture::Stop(uint64_t nowUs) noexcept {
  try {
    // Renders the tail up to nowUs while the source is still there.
    Advance(nowUs);
  } catch (const HostError&) {
    // Kept in failure_ for Finish.
  }
  source_ = nullptr;
}

uint64_t WavCapture::FramesDue(uint64_t nowUs) const {
  // Counted from the start each time, so rounding does not add up: at 44100 Hz, 1000 us gives 44
  // frames and 10000 us gives 441, not 440. nowUs must not lie before startUs_, as the difference
  // is unsigned.
  return (nowUs - startUs_) * static_cast<uint64_t>(format_.rateHz) / platform::kMicrosecondsPerSecond;
}

void WavCapture::Advance(uint64_t nowUs) {
  if (source_ == nullptr || !failure_.empty()) return;
  const uint64_t due = FramesDue(nowUs);
  // A second call for the same time finds nothing due and writes nothing.
  while (framesWritten_ < due) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(kChunkFrames, due - framesWritten_));
    source_->Render(buffer_.data(), frames);
    WriteFrames(buffer_.data(), frames);
  }
}

void WavCapture::WriteFrames(const int16_t* samples, size_t frames) {
  const size_t count = frames * static_cast<size_t>(format_.channels);
  std::vector<char>& bytes = bytes_;
  bytes.resize(count * 2);
  for (size_t i = 0; i < count; ++i) {
    // Splitting the value by hand keeps the file little-endian on any machine: -2 is 0xFFFE and is
    // written as FE FF.
    const auto sample = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(sample & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(sample >> 8);
  }
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) Failed();
  framesWritten_ += frames;
}

void WavCapture::WriteHeader(uint32_t dataBytes) {
  const auto channels = static_cast<uint32_t>(format_.channels);
  const auto rate = static_cast<uint32_t>(format_.rateHz);
  const uint32_t blockAlign = channels * kBitsPerSample / 8;
  std::array<char, kHeaderBytes> header{};
  const auto tag = [&header](size_t at, const char* text) { std::copy_n(text, 4, header.begin() + at); };
  tag(0, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
  PutLe(header, 4, 36 + dataBytes, 4);
  tag(8, "WAVE");
  tag(12, "fmt ");
  PutLe(header, 16, 16, 4);  // the format chunk's size
  PutLe(header, 20, 1, 2);   // PCM
  PutLe(header, 22, channels, 2);
  PutLe(header, 24, rate, 4);
  PutLe(header, 28, rate * blockAlign, 4);
  PutLe(header, 32, blockAlign, 2);
  PutLe(header, 34, kBitsPerSample, 2);
  tag(36, "data");
  PutLe(header, 40, dataBytes, 4);
  out_.seekp(0);
  out_.write(header.data(), header.size());
  // Back to the end, so that samples written next do not overwrite earlier ones.
  out_.seekp(0, std::ios::end);
  if (!out_) Failed();
}

void WavCapture::Failed() {
  failure_ = "cannot write the audio capture " + file_.string();
  source_ = nullptr;
  throw HostError(failure_);
}

void WavCapture::Finish() {
  if (!failure_.empty()) throw HostError(failure_);
  const uint64_t dataBytes = framesWritten_ * static_cast<uint64_t>(format_.channels) * 2;
  // The RIFF size field has 32 bits and must hold the data plus 36.
  if (dataBytes > 0xFFFFFFFFull - 36) throw HostError("audio capture: the run is too long for a WAV file");
  WriteHeader(static_cast<uint32_t>(dataBytes));
  // Closing flushes what is still buffered, so a full disk may show only now.
  out_.close();
  if (!out_) Failed();
}

}  // namespace vk::host
