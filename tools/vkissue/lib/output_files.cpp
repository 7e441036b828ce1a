/*
 * Collects output files under temporary names and renames them in the order they were added when
 * Commit runs. Both Add overloads go through Reserve, which records the pair of names in pending_.
 * That list drives both the renaming and the clean-up in the destructor, so an object destroyed
 * without Commit leaves the final names untouched.
 */
#include "vkissue/lib/output_files.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace vk::issue {

namespace fs = std::filesystem;

OutputFiles::~OutputFiles() {
  for (const Pending& p : pending_) {
    std::error_code ignored;
    // The error code overload keeps the destructor from throwing when a temporary was never
    // created or has already been renamed.
    fs::remove(p.temporary, ignored);
  }
}

fs::path OutputFiles::Reserve(const fs::path& path) {
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) throw std::runtime_error(path.parent_path().string() + ": cannot create: " + error.message());
  fs::path temporary = path;
  // The list index keeps names apart within the process: for process 4321 the second file gets
  // ".tmp-4321-1" appended.
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(pending_.size());
  // Recorded before anything is written, so a write that fails halfway is cleaned up too.
  pending_.push_back({temporary, path});
  return temporary;
}

void OutputFiles::Add(const fs::path& path, std::span<const uint8_t> bytes, FileMode mode) {
  const fs::path temporary = Reserve(path);
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also sees errors that only show up then.
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
  if (mode == FileMode::kExecutable) {
    std::error_code error;
    fs::permissions(temporary,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec |
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
                        fs::perms::owner_write,
                    error);
    if (error) throw std::runtime_error(path.string() + ": cannot make executable: " + error.message());
  }
}

void OutputFiles::Add(const fs::path& path, std::string_view text) {
  Add(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void OutputFiles::Commit() {
  for (const Pending& p : pending_) {
    std::error_code error;
    fs::rename(p.temporary, p.final, error);
    if (error) throw std::runtime_error(p.final.string() + ": cannot put in place: " + error.message());
  }
  // Reached only after every rename succeeded; until then the destructor still has the list to
  // work from.
  pending_.clear();
}

}  // namespace vk::issue
