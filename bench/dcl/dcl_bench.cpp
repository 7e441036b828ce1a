// Speed of the DCL codec beside libstorm's encoder and decoder and
// libdynamite's decoder, per input class, and the size of our streams
// beside the exhaustive search's.
//
// Inputs: every file under $VK_DCL_BENCH_INPUTS/<class>/, or the generated
// test corpus (at four times its size) grouped by kind when that is unset.
// Decoding goes through each decoder's read and write operations: reads
// from memory, blocks copied out. libdynamite has no ASCII mode, so it
// decodes the binary-mode streams only.
//
//   dcl_bench [benchmark flags]
//   dcl_bench --write-inputs DIR   # the inputs and our streams as files, for
//                                  # scripts/bench-dcl.sh to give node-pkware
//   dcl_bench --write-expansion FILE BYTE COUNT
//                                  # one byte, then COUNT matches that repeat
//                                  # it 518 times each: a huge expansion
//   dcl_bench --write-content-expansion FILE BYTES
//                                  # the text, binary, picture and pixels
//                                  # inputs, imploded once, their tokens
//                                  # sent again and again in one stream
//                                  # until it expands to about BYTES;
//                                  # prints how many it expands to
//   dcl_bench --time-explode FILE  # seconds our decoder takes on FILE in
//                                  # process (best of three), output dropped

#include <benchmark/benchmark.h>

extern "C" {
#include <libdynamite.h>
}

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "archive/dcl/explode.h"
#include "archive/dcl/implode.h"
#include "archive/dcl/tables.h"
#include "corpus.h"
#include "storm_peer.h"
#include "stream_builder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using vk::dcl::DictionarySize;
using vk::dcl::LiteralMode;

struct InputClass {
  std::string name;
  std::vector<std::pair<std::string, Bytes>> files;
  size_t totalBytes = 0;
};

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<InputClass> LoadInputs() {
  std::map<std::string, InputClass> classes;
  if (const char* folder = std::getenv("VK_DCL_BENCH_INPUTS"); folder != nullptr && *folder != '\0') {
    for (const auto& dir : fs::directory_iterator(folder)) {
      if (!dir.is_directory()) continue;
      for (const auto& file : fs::directory_iterator(dir.path())) {
        if (file.is_regular_file()) {
          classes[dir.path().filename()].files.emplace_back(file.path().filename(), ReadFile(file.path()));
        }
      }
    }
  } else {
    for (auto& sample : vk::dcl::corpus::MakeCorpus(4)) {
      if (sample.kind != "tiny")
        classes[sample.kind].files.emplace_back(sample.name, std::move(sample.bytes));
    }
  }
  std::vector<InputClass> out;
  for (auto& [name, input] : classes) {
    input.name = name;
    std::sort(input.files.begin(), input.files.end());
    for (const auto& file : input.files) input.totalBytes += file.second.size();
    out.push_back(std::move(input));
  }
  return out;
}

const char* ModeName(LiteralMode mode) {
  return mode == LiteralMode::Ascii ? "ascii" : "binary";
}

std::vector<Bytes> OurStreams(const InputClass& input, LiteralMode mode) {
  std::vector<Bytes> streams;
  for (const auto& file : input.files) streams.push_back(vk::dcl::Implode(file.second, mode));
  return streams;
}

// The caller's side of the contract: a memory "file" read 2,048 bytes at a
// time and an output that keeps the last block, as a picture view would.
struct Source {
  const Bytes* stream = nullptr;
  size_t position = 0;
  size_t Read(uint8_t* buffer, size_t size) {
    const size_t n = std::min(size, stream->size() - position);
    std::memcpy(buffer, stream->data() + position, n);
    position += n;
    return n;
  }
};

struct Sink {
  std::array<uint8_t, vk::dcl::kWriteBlockBytes> last{};
  size_t bytes = 0;
  void Write(const uint8_t* block, size_t size) {
    std::memcpy(last.data(), block, std::min(size, last.size()));
    bytes += size;
  }
};

void ExplodeOurs(benchmark::State& state, const InputClass& input, LiteralMode mode) {
  const std::vector<Bytes> streams = OurStreams(input, mode);
  auto exploder = std::make_unique<vk::dcl::Exploder>();
  Source source;
  Sink sink;
  const vk::dcl::ReadOperation read = [&](std::span<uint8_t> buffer) {
    return source.Read(buffer.data(), buffer.size());
  };
  const vk::dcl::WriteOperation write = [&](std::span<const uint8_t> block) {
    sink.Write(block.data(), block.size());
  };
  for (auto _ : state) {
    for (const Bytes& stream : streams) {
      source = {&stream, 0};
      if (exploder->Explode(read, write) != vk::dcl::ExplodeOk) state.SkipWithError("decoding failed");
    }
    benchmark::DoNotOptimize(sink.last.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.totalBytes));
}

struct DynamiteRun {
  Source source;
  Sink sink;
};

size_t DynamiteReadRun(void* buffer, size_t size, void* cookie) {
  return static_cast<DynamiteRun*>(cookie)->source.Read(static_cast<uint8_t*>(buffer), size);
}

size_t DynamiteWriteRun(void* buffer, size_t size, void* cookie) {
  static_cast<DynamiteRun*>(cookie)->sink.Write(static_cast<const uint8_t*>(buffer), size);
  return size;
}

void ExplodeDynamite(benchmark::State& state, const InputClass& input) {
  const std::vector<Bytes> streams = OurStreams(input, LiteralMode::Binary);
  DynamiteRun run;
  for (auto _ : state) {
    for (const Bytes& stream : streams) {
      run.source = {&stream, 0};
      if (dynamite_explode(DynamiteReadRun, DynamiteWriteRun, &run) != DYNAMITE_SUCCESS) {
        state.SkipWithError("libdynamite failed");
      }
    }
    benchmark::DoNotOptimize(run.sink.last.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.totalBytes));
}

void ExplodeStorm(benchmark::State& state, const InputClass& input, LiteralMode mode) {
  const std::vector<Bytes> streams = OurStreams(input, mode);
  vk::dcl::storm::Codec storm;
  for (auto _ : state) {
    for (const Bytes& stream : streams) {
      if (storm.ExplodeDiscarding(stream) < 0) state.SkipWithError("libstorm failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.totalBytes));
}

// Any encoder's speed and output size over a class.
template <typename Encode>
void ImplodeWith(benchmark::State& state, const InputClass& input, Encode encode) {
  size_t outputBytes = 0;
  for (auto _ : state) {
    outputBytes = 0;
    for (const auto& file : input.files) outputBytes += encode(file.second).size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.totalBytes));
  state.counters["outputBytes"] = static_cast<double>(outputBytes);
  state.counters["inputBytes"] = static_cast<double>(input.totalBytes);
}

// One work area for every input, as libstorm's peer keeps its own.
Bytes ImplodeOnce(vk::dcl::Imploder& imploder, const Bytes& input) {
  Bytes out;
  size_t position = 0;
  imploder.Implode(
      [&](std::span<uint8_t> buffer) {
        const size_t n = std::min(buffer.size(), input.size() - position);
        std::memcpy(buffer.data(), input.data() + position, n);
        position += n;
        return n;
      },
      [&out](std::span<const uint8_t> block) { out.insert(out.end(), block.begin(), block.end()); });
  return out;
}

int WriteInputs(const fs::path& folder, const std::vector<InputClass>& inputs) {
  for (const InputClass& input : inputs) {
    fs::create_directories(folder / input.name);
    for (const auto& [name, bytes] : input.files) {
      WriteFile(folder / input.name / name, bytes);
      for (LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii}) {
        WriteFile(folder / input.name / (name + "." + ModeName(mode) + ".dcl"),
                  vk::dcl::Implode(bytes, mode));
      }
    }
  }
  return 0;
}

int WriteExpansion(const fs::path& file, uint8_t byte, unsigned long count) {
  vk::dcl::testing::StreamBuilder stream;
  stream.Literal(byte);
  for (unsigned long i = 0; i < count; ++i) stream.Match(vk::dcl::kMaxMatchLength, 1);
  WriteFile(file, stream.End());
  return 0;
}

// Bit `at` onward of `bytes`, `count` (at most 32) of them, as BitWriter put them.
uint32_t BitsAt(const Bytes& bytes, size_t at, unsigned count) {
  uint64_t word = 0;
  const size_t first = at / 8;
  for (size_t i = 0; i < 8 && first + i < bytes.size(); ++i) word |= uint64_t{bytes[first + i]} << (8 * i);
  return static_cast<uint32_t>((word >> (at % 8)) & ((uint64_t{1} << count) - 1));
}

void CopyBits(const Bytes& bytes, size_t from, size_t to, vk::dcl::BitWriter& writer) {
  for (size_t at = from; at < to; at += 32) {
    const auto count = static_cast<unsigned>(std::min<size_t>(32, to - at));
    writer.Put(BitsAt(bytes, at, count), count);
  }
}

// Real content at the decoder's real pace, without a real gigabyte to encode:
// a copy's tokens refer only to bytes of that copy, so the same bits sent
// again decode to the same bytes again. The copies lie megabytes apart, far
// beyond the dictionary, so no copy turns into long matches on the one
// before. The end code's last bit, the top one of its 8 extra bits, is the
// stream's last bit set: what comes before it and the end code is the tokens.
int WriteContentExpansion(const fs::path& file, uint64_t bytes, const std::vector<InputClass>& inputs) {
  Bytes content;
  for (const InputClass& input : inputs) {
    if (input.name != "text" && input.name != "binary" && input.name != "picture" && input.name != "pixels")
      continue;
    for (const auto& sample : input.files)
      content.insert(content.end(), sample.second.begin(), sample.second.end());
  }
  if (content.empty()) return 1;
  const Bytes once = vk::dcl::Implode(content, LiteralMode::Binary);
  size_t lastBit = once.size() * 8 - 1;
  while (((once[lastBit / 8] >> (lastBit % 8)) & 1) == 0) --lastBit;
  const unsigned endSymbol = vk::dcl::LengthSymbol(vk::dcl::kEndOfStreamLength);
  const size_t tokensEnd =
      lastBit + 1 - (1 + vk::dcl::kLengthCodeBits[endSymbol] + vk::dcl::kLengthExtraBits[endSymbol]);
  const size_t tokensStart = vk::dcl::kHeaderBytes * 8;

  std::ofstream out(file, std::ios::binary);
  vk::dcl::BitWriter writer;
  for (size_t i = 0; i < vk::dcl::kHeaderBytes; ++i) writer.PutByte(once[i]);
  uint64_t sent = 0;
  for (; sent + content.size() <= bytes; sent += content.size()) {
    CopyBits(once, tokensStart, tokensEnd, writer);
    const std::span<const uint8_t> whole = writer.WholeBytes();
    out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
    writer.ForgetWholeBytes();
  }
  CopyBits(once, tokensEnd, once.size() * 8, writer);
  const Bytes rest = writer.Finish();
  out.write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
  std::cout << sent << "\n";
  return out ? 0 : 1;
}

int TimeExplode(const fs::path& file) {
  const Bytes stream = ReadFile(file);
  auto exploder = std::make_unique<vk::dcl::Exploder>();
  Source source;
  Sink sink;
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    source = {&stream, 0};
    const auto start = std::chrono::steady_clock::now();
    const vk::dcl::ExplodeResult result = exploder->Explode(
        [&](std::span<uint8_t> buffer) { return source.Read(buffer.data(), buffer.size()); },
        [&](std::span<const uint8_t> block) { sink.Write(block.data(), block.size()); });
    if (result != vk::dcl::ExplodeOk) return 1;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::cout << best << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--write-expansion") {
    return WriteExpansion(argv[2], static_cast<uint8_t>(std::stoul(argv[3], nullptr, 0)),
                          std::stoul(argv[4]));
  }
  if (argc == 3 && std::string(argv[1]) == "--time-explode") return TimeExplode(argv[2]);
  static const std::vector<InputClass> inputs = LoadInputs();
  if (argc == 3 && std::string(argv[1]) == "--write-inputs") return WriteInputs(argv[2], inputs);
  if (argc == 4 && std::string(argv[1]) == "--write-content-expansion") {
    return WriteContentExpansion(argv[2], std::stoull(argv[3]), inputs);
  }

  for (const InputClass& input : inputs) {
    for (LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii}) {
      const std::string suffix = input.name + "/" + ModeName(mode);
      benchmark::RegisterBenchmark(
          ("Explode/ours/" + suffix).c_str(),
          [&input, mode](benchmark::State& state) { ExplodeOurs(state, input, mode); });
      benchmark::RegisterBenchmark(
          ("Explode/libstorm/" + suffix).c_str(),
          [&input, mode](benchmark::State& state) { ExplodeStorm(state, input, mode); });
      if (mode == LiteralMode::Binary) {
        benchmark::RegisterBenchmark(("Explode/libdynamite/" + suffix).c_str(),
                                     [&input](benchmark::State& state) { ExplodeDynamite(state, input); });
      }
      // With as many search threads as the machine has, as vkissue runs it,
      // and with one. The encoders' rates are by the wall clock: the calling
      // thread spends its time waiting for the others.
      for (const auto& [who, threads] :
           {std::pair{"ours", std::thread::hardware_concurrency()}, std::pair{"ours-one-thread", 1u}}) {
        benchmark::RegisterBenchmark(
            ("Implode/" + std::string(who) + "/" + suffix).c_str(),
            [&input, mode, threads](benchmark::State& state) {
              vk::dcl::Imploder imploder(mode, DictionarySize::Bytes4096, vk::dcl::Search::Fast, threads);
              ImplodeWith(state, input,
                          [&imploder](const Bytes& bytes) { return ImplodeOnce(imploder, bytes); });
              state.counters["threads"] = imploder.SearchThreads();
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
      benchmark::RegisterBenchmark(("Implode/libstorm/" + suffix).c_str(),
                                   [&input, mode](benchmark::State& state) {
                                     vk::dcl::storm::Codec storm;
                                     ImplodeWith(state, input, [&storm, mode](const Bytes& bytes) {
                                       return storm.Implode(bytes, mode, DictionarySize::Bytes4096);
                                     });
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      // The size to measure ours against; its speed does not matter, one run does.
      benchmark::RegisterBenchmark(("Implode/exhaustive/" + suffix).c_str(),
                                   [&input, mode](benchmark::State& state) {
                                     ImplodeWith(state, input, [mode](const Bytes& bytes) {
                                       return vk::dcl::Implode(bytes, mode, DictionarySize::Bytes4096,
                                                               vk::dcl::Search::Exhaustive);
                                     });
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
