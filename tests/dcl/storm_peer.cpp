/*
 * Runs libstorm's C encoder and decoder over byte spans in memory. Each call sets up a Run on the
 * stack and passes its address through the library as the opaque param, from which the two
 * callbacks recover it to fetch input and to collect or merely count output. The work area is
 * shared by all calls on a codec, so one codec can't serve two calls at once.
 */
#include "storm_peer.h"

#include <algorithm>
#include <array>
#include <cstring>

// libstorm exports the classic library's two entry points but installs no
// header for them.
extern "C" {
// C linkage carries no parameter types, so the linker can't notice if these declarations stop
// matching the library.
unsigned int implode(unsigned int (*read)(char* buffer, unsigned int* size, void* param),
                     void (*write)(char* buffer, unsigned int* size, void* param), char* work, void* param,
                     unsigned int* type, unsigned int* dictionaryBytes);
unsigned int explode(unsigned int (*read)(char* buffer, unsigned int* size, void* param),
                     void (*write)(char* buffer, unsigned int* size, void* param), char* work, void* param);
}

namespace vk::dcl::storm {

namespace {

// The library's state is larger than the classic 36,312 bytes on a 64-bit
// machine (it holds pointers); room enough for either direction.
constexpr size_t kWorkBytes = 64 * 1024;

struct Run {
  std::span<const uint8_t> input;
  size_t position = 0;
  std::vector<uint8_t>* output = nullptr;  // or only the last block, below
  std::array<uint8_t, 4096> last{};
  long long written = 0;
};

unsigned int Read(char* buffer, unsigned int* size, void* param) {
  auto& run = *static_cast<Run*>(param);
  const size_t n = std::min<size_t>(*size, run.input.size() - run.position);
  std::memcpy(buffer, run.input.data() + run.position, n);
  run.position += n;
  return static_cast<unsigned int>(n);
}

void Write(char* buffer, unsigned int* size, void* param) {
  auto& run = *static_cast<Run*>(param);
  const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
  if (run.output != nullptr) {
    run.output->insert(run.output->end(), bytes, bytes + *size);
  } else {
    // Each block overwrites the one before from the start of the buffer. Anything past 4,096 bytes
    // is dropped, though the count below still includes it.
    std::memcpy(run.last.data(), bytes, std::min<size_t>(*size, run.last.size()));
  }
  run.written += *size;
}

}  // namespace

Codec::Codec() : work_(new char[kWorkBytes]) {}
Codec::~Codec() = default;

Exploded Codec::Explode(std::span<const uint8_t> stream) {
  Exploded out;
  Run run{stream, 0, &out.bytes};
  // The library's number is cast straight to the enum. Bytes decoded before an error stay in the
  // result.
  out.result = static_cast<Result>(explode(Read, Write, work_.get(), &run));
  return out;
}

long long Codec::ExplodeDiscarding(std::span<const uint8_t> stream) {
  Run run{stream, 0, nullptr};
  return explode(Read, Write, work_.get(), &run) == 0 ? run.written : -1;
}

std::vector<uint8_t> Codec::Implode(std::span<const uint8_t> input, LiteralMode mode, DictionarySize size) {
  std::vector<uint8_t> out;
  Run run{input, 0, &out};
  unsigned int type = static_cast<unsigned int>(mode);
  auto dictionaryBytes = static_cast<unsigned int>(DictionaryBytes(size));
  // An error yields an empty vector, so no partial stream is returned.
  if (implode(Read, Write, work_.get(), &run, &type, &dictionaryBytes) != 0) out.clear();
  return out;
}

}  // namespace vk::dcl::storm
