// What vkissue's output takes without the decoder before it: the time of
// the page cache for bytes that are written, the bound of a whole
// decompress beside the decoder in process.
//
//   output_bench FILE BYTE COUNT  # seconds (best of five) to write COUNT
//                                 # bytes of BYTE to FILE in the decoder's
//                                 # 4,096-byte blocks; FILE is removed

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "archive/dcl/explode.h"
#include "vkissue/lib/file_streams.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: output_bench FILE BYTE COUNT\n";
    return 2;
  }
  const std::filesystem::path file = argv[1];
  std::array<uint8_t, vk::dcl::kWriteBlockBytes> block{};
  block.fill(static_cast<uint8_t>(std::stoul(argv[2], nullptr, 0)));
  const uint64_t count = std::stoull(argv[3]);
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    {
      vk::issue::OutputStream output(file, file);
      for (uint64_t left = count; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        output.Write(std::span(block).first(n));
        left -= n;
      }
      output.Close();
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::filesystem::remove(file);
  }
  std::cout << best << "\n";
  return 0;
}
