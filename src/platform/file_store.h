#pragma once
// Where a file that DOS finished writing takes the place of its target. On
// a local disk that is a rename. A host that keeps the DOS folder elsewhere
// as well (the page, in the browser's storage) stores the new file there
// first; storage that refuses it, for lack of room or at all, fails the
// DOS call and leaves the old file in both places.

#include <filesystem>

namespace vk::platform {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // Puts `written` in place of `target`, both in the DOS folder; false with
  // errno (ENOSPC for no room) when `written` stays where it is.
  virtual bool Replace(const std::filesystem::path& written, const std::filesystem::path& target) = 0;
};

// The local file system's: a rename.
FileStore& LocalFileStore();

}  // namespace vk::platform
