#pragma once
// The page's DOS folder lives in memory and in the browser's storage
// (IndexedDB). A file the program finished writing is stored under its
// target's name before it takes the target's place, and the program waits
// for the storage's answer (ASYNCIFY gives the browser the thread back
// meanwhile): storage that is full or refused fails the DOS call, which
// the program reports as on a full disk, and what was stored stays.

#include "platform/file_store.h"

namespace vk::host {

class WebFileStore final : public platform::FileStore {
 public:
  bool Replace(const std::filesystem::path& written, const std::filesystem::path& target) override;
};

}  // namespace vk::host
