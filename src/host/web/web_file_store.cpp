#include "host/web/web_file_store.h"

#include <emscripten.h>

#include <cerrno>

namespace vk::host {

namespace {

// The page's answers (page.js, storeFile), which renames the file itself
// once it is stored.
constexpr int kStored = 0;
constexpr int kNoRoom = 1;

}  // namespace

// clang-format off
EM_ASYNC_JS(int, vk_web_store_file, (const char* written, const char* target), {
  return await Module.page.storeFile(UTF8ToString(written), UTF8ToString(target));
});
// clang-format on

bool WebFileStore::Replace(const std::filesystem::path& written, const std::filesystem::path& target) {
  // The storage knows the files by their full names.
  const std::filesystem::path stored = std::filesystem::absolute(target).lexically_normal();
  const int answer = vk_web_store_file(written.c_str(), stored.c_str());
  if (answer == kStored) return true;
  errno = answer == kNoRoom ? ENOSPC : EACCES;
  return false;
}

}  // namespace vk::host
