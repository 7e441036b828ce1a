/*
 * Loads a module into libxmp and renders it as 16-bit samples at the rate of the emulated sound
 * device. Load hands libxmp a cleaned copy, Start sets up the player and the resampling state, and
 * Render then pulls sound on the audio thread. Where the wanted rate lies outside libxmp's limits,
 * Render goes through Resample, which draws frames one by one from NextSourceFrame. The libxmp
 * context and the playback state are used under the mutex, while volume and channel count are
 * atomics.
 */
#include "platform/player/module_player.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vk::platform::player {

namespace {

constexpr int kXmpFullVolume = 100;  // XMP_PLAYER_VOLUME is linear, 0..100
constexpr size_t kSourceBlockFrames = 512;

// Scales 0..64 to 0..100, with half the divisor added to round to nearest: 1 gives 132 / 64 = 2,
// and 64 gives 100.
int XmpVolume(uint8_t volume) {
  return (volume * kXmpFullVolume + kFullVolume / 2) / kFullVolume;
}

constexpr size_t kTitleBytes = 20;
constexpr size_t kSampleHeaderBytes = 30;
constexpr size_t kSampleNameBytes = 22;
constexpr size_t kPlainLayoutInstruments = 15;
constexpr size_t kSignatureAt = 1080;

// The size test comes first, so a file shorter than 1,084 bytes is never read past its end.
bool HasSignature(std::span<const uint8_t> module, std::string_view signature) {
  return module.size() >= kSignatureAt + signature.size() &&
         std::equal(signature.begin(), signature.end(), module.begin() + kSignatureAt);
}

// The kit played a module whatever its names held. libxmp takes one without
// a signature only when its title and sample names are plain ASCII, which a
// Hungarian letter is not; the names are never heard, so those bytes become
// blanks in the copy it is given.
std::vector<uint8_t> PlayableCopy(std::span<const uint8_t> module) {
  std::vector<uint8_t> copy(module.begin(), module.end());
  if (HasSignature(module, "M.K.") || HasSignature(module, "FLT4")) return copy;
  const auto blankUnprintable = [&](size_t at, size_t count) {
    // The bound on copy.size() lets a file that ends inside the headers pass through without an
    // overrun.
    for (size_t i = at; i < std::min(at + count, copy.size()); ++i) {
      if (copy[i] != 0 && (copy[i] < 0x20 || copy[i] > 0x7F)) copy[i] = ' ';
    }
  };
  blankUnprintable(0, kTitleBytes);
  // Names start every 30 bytes after the title: the first covers bytes 20..41, the second 50..71.
  // The 8 bytes after each name are sample data fields and must stay as they are.
  for (size_t sample = 0; sample < kPlainLayoutInstruments; ++sample) {
    blankUnprintable(kTitleBytes + sample * kSampleHeaderBytes, kSampleNameBytes);
  }
  return copy;
}

// The old devices took 8 bits (or fewer); dropping the low bits gives their
// grain without changing the level.
void Coarsen(int16_t* samples, size_t count, int sampleBits) {
  // For 8 bits the mask is FF00h, so 1234h becomes 1200h; for 6 bits it is FC00h. Negative samples
  // move down, -1 becoming -256 at 8 bits.
  const auto mask = static_cast<int16_t>(~((1 << (16 - sampleBits)) - 1));
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(samples[i] & mask);
}

}  // namespace

ModulePlayer::ModulePlayer() : context_(xmp_create_context()) {}

ModulePlayer::~ModulePlayer() {
  Free();
  xmp_free_context(context_);
}

bool ModulePlayer::Load(std::span<const uint8_t> moduleBytes) {
  // Free takes the mutex itself, and std::mutex is not recursive, so it has to run before the lock
  // below.
  Free();
  const std::vector<uint8_t> playable = PlayableCopy(moduleBytes);
  std::lock_guard lock(mutex_);
  if (xmp_load_module_from_memory(context_, playable.data(), static_cast<long>(playable.size())) != 0) {
    return false;
  }
  // A nonzero size is also the mark that a module is loaded; Start and Free test it.
  moduleBytes_ = moduleBytes.size();
  return true;
}

void ModulePlayer::Start(const DeviceOutput& output) {
  std::lock_guard lock(mutex_);
  if (moduleBytes_ == 0) return;
  if (playing_) xmp_end_player(context_);
  output_ = output;
  channels_.store(output.format.channels, std::memory_order_relaxed);
  // A rate of 62,798 Hz is held to 49,170 and one of 3,990 is raised to 4,000; Render resamples
  // whenever this differs from the output rate.
  sourceRateHz_ = std::clamp(output.format.rateHz, XMP_MIN_SRATE, XMP_MAX_SRATE);
  const int format = output.format.channels == 1 ? XMP_FORMAT_MONO : 0;
  if (xmp_start_player(context_, sourceRateHz_, format) != 0) {
    playing_ = false;
    return;
  }
  // The kit mixed without interpolation; libxmp's default smooths the samples.
  xmp_set_player(context_, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
  appliedVolume_ = XmpVolume(Volume());
  xmp_set_player(context_, XMP_PLAYER_VOLUME, appliedVolume_);
  source_.assign(kSourceBlockFrames * static_cast<size_t>(output.format.channels), 0);
  // Marks the block as used up, and the phase of 1.0 below makes the first Resample step fetch a
  // frame, so stale samples are not played after a restart.
  sourceFrame_ = kSourceBlockFrames;
  sourcePhase_ = 1.0;
  std::memset(previousFrame_, 0, sizeof previousFrame_);
  std::memset(currentFrame_, 0, sizeof currentFrame_);
  playing_ = true;
}

void ModulePlayer::Stop() {
  std::lock_guard lock(mutex_);
  if (!playing_) return;
  xmp_end_player(context_);
  playing_ = false;
}

void ModulePlayer::Free() {
  Stop();
  std::lock_guard lock(mutex_);
  if (moduleBytes_ == 0) return;
  xmp_release_module(context_);
  moduleBytes_ = 0;
}

void ModulePlayer::SetVolume(uint8_t volume) {
  volume_.store(std::min(volume, kFullVolume), std::memory_order_relaxed);
}

bool ModulePlayer::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

size_t ModulePlayer::ModuleBytes() const {
  std::lock_guard lock(mutex_);
  return moduleBytes_;
}

void ModulePlayer::Render(int16_t* interleaved, size_t frames) {
  // Read from the atomic because output_ may not be touched until the mutex is held, and the
  // silent path needs the count too.
  const auto channels = static_cast<size_t>(channels_.load(std::memory_order_relaxed));
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock() || !playing_) {
    std::fill_n(interleaved, frames * channels, int16_t{0});
    return;
  }
  const int volume = XmpVolume(Volume());
  // The volume reaches libxmp here and not in SetVolume, so that call needs no lock and the
  // context is not changed during a render.
  if (volume != appliedVolume_) {
    xmp_set_player(context_, XMP_PLAYER_VOLUME, volume);
    appliedVolume_ = volume;
  }
  if (sourceRateHz_ == output_.format.rateHz) {
    // The size is in bytes, and the final 0 turns off libxmp's loop check, so the module repeats
    // without end.
    xmp_play_buffer(context_, interleaved, static_cast<int>(frames * channels * sizeof(int16_t)), 0);
  } else {
    Resample(interleaved, frames);
  }
  Coarsen(interleaved, frames * channels, output_.sampleBits);
}

void ModulePlayer::Resample(int16_t* interleaved, size_t frames) {
  const auto channels = static_cast<size_t>(output_.format.channels);
  // Source frames per output frame: 49,170 / 62,798 is about 0.78, so some frames serve twice;
  // 4,000 / 3,990 is just over 1, so now and then two are fetched at once.
  const double step = static_cast<double>(sourceRateHz_) / output_.format.rateHz;
  for (size_t f = 0; f < frames; ++f) {
    while (sourcePhase_ >= 1.0) {
      NextSourceFrame();
      sourcePhase_ -= 1.0;
    }
    for (size_t c = 0; c < channels; ++c) {
      // Linear interpolation: from 100 to 200 at phase 0.25 gives 125. The result lies between two
      // 16-bit values, so the cast cannot overflow.
      const double from = previousFrame_[c];
      interleaved[f * channels + c] = static_cast<int16_t>(from + (currentFrame_[c] - from) * sourcePhase_);
    }
    sourcePhase_ += step;
  }
}

void ModulePlayer::NextSourceFrame() {
  const auto channels = static_cast<size_t>(output_.format.channels);
  if (sourceFrame_ == kSourceBlockFrames) {
    xmp_play_buffer(context_, source_.data(), static_cast<int>(source_.size() * sizeof(int16_t)), 0);
    sourceFrame_ = 0;
  }
  for (size_t c = 0; c < channels; ++c) {
    previousFrame_[c] = currentFrame_[c];
    currentFrame_[c] = source_[sourceFrame_ * channels + c];
  }
  ++sourceFrame_;
}

}  // namespace vk::platform::player
