#pragma once
// Output written all or nothing: every file goes to a temporary name beside
// its own and is renamed into place only once all of them have been written.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace vk::issue {

enum class FileMode { kPlain, kExecutable };

class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  // Removes the temporary files of an unfinished set.
  ~OutputFiles();

  // Writes `bytes` under a temporary name; throws std::runtime_error naming the file.
  void Add(const std::filesystem::path& path, std::span<const uint8_t> bytes,
           FileMode mode = FileMode::kPlain);
  void Add(const std::filesystem::path& path, std::string_view text);
  // For writers that take a path (PNG): `write` writes the temporary file it is given.
  template <typename Write>
  void AddWritten(const std::filesystem::path& path, Write write) {
    const std::filesystem::path temporary = Reserve(path);
    write(temporary);
  }

  // Renames every file into place.
  void Commit();

 private:
  std::filesystem::path Reserve(const std::filesystem::path& path);

  struct Pending {
    std::filesystem::path temporary, final;
  };
  std::vector<Pending> pending_;
};

}  // namespace vk::issue
