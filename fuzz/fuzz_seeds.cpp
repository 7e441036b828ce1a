// dcl_fuzz_seeds DIR: DIR/explode (our streams of the generated corpus in
// every mode and size) and DIR/round_trip (its samples behind a choice byte).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "archive/dcl/implode.h"
#include "corpus.h"

namespace {

namespace fs = std::filesystem;

// Seeds stay small, so that the fuzzers run many of them a second.
constexpr size_t kMaxSeedBytes = 16 * 1024;

void WriteSeed(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dcl_fuzz_seeds DIR\n";
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder / "explode");
  fs::create_directories(folder / "round_trip");
  for (const auto& sample : vk::dcl::corpus::MakeCorpus()) {
    const std::vector<uint8_t> bytes(sample.bytes.begin(),
                                     sample.bytes.begin() + std::min(sample.bytes.size(), kMaxSeedBytes));
    for (unsigned choice = 0; choice < 6; ++choice) {
      const auto mode = (choice & 1) != 0 ? vk::dcl::LiteralMode::Ascii : vk::dcl::LiteralMode::Binary;
      const auto size = static_cast<vk::dcl::DictionarySize>(4 + (choice >> 1));
      const std::string name = sample.name + "-" + std::to_string(choice);
      WriteSeed(folder / "explode" / name, vk::dcl::Implode(bytes, mode, size));
      std::vector<uint8_t> seed{static_cast<uint8_t>(choice)};
      seed.insert(seed.end(), bytes.begin(), bytes.end());
      WriteSeed(folder / "round_trip" / name, seed);
    }
  }
  return 0;
}
