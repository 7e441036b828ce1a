#pragma once
// For harnesses of code that reads a path: one file on disk for the whole
// run, named by the process so that runs side by side keep apart, gone at
// the run's end.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <unistd.h>

namespace vk::fuzz {

// The run's file, now holding `bytes`.
inline const std::filesystem::path& WriteTempFile(std::span<const uint8_t> bytes) {
  static const struct TempFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vk-fuzz-" + std::to_string(getpid()));
    ~TempFile() { std::filesystem::remove(path); }
  } temp;
  std::ofstream(temp.path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return temp.path;
}

}  // namespace vk::fuzz
