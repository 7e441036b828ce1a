/*
 * Puts a finished file in its target's place by renaming it, through one store object that all
 * callers share.
 */
#include "platform/file_store.h"

#include <cstdio>

namespace vk::platform {

namespace {

class RenamingStore final : public FileStore {
 public:
  bool Replace(const std::filesystem::path& written, const std::filesystem::path& target) override {
    // On failure rename leaves its reason in errno, as the caller expects.
    return std::rename(written.c_str(), target.c_str()) == 0;
  }
};

}  // namespace

FileStore& LocalFileStore() {
  static RenamingStore store;
  return store;
}

}  // namespace vk::platform
