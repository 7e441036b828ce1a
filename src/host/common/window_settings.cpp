/*
 * Keeps the window's size and full-screen state in a small JSON file. Loading is lenient: a
 * missing or malformed value falls back to the default without an error. Saving is strict and
 * throws, and it swaps in a finished file, so a reader finds the old text or the new one and not a
 * part of it.
 */
#include "host/common/window_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

constexpr const char* kApplicationFolder = "vk04";
constexpr const char* kFileName = "host.json";

// None unless the key holds an integer from minimum to kMaxRememberedSide: for a width, 640
// passes, while 639 and 800.5 do not. The range is tested on 64 bits before the value is narrowed
// to int.
std::optional<int> SideIn(const nlohmann::json& window, const char* key, int minimum) {
  const auto found = window.find(key);
  if (found == window.end() || !found->is_number_integer()) return std::nullopt;
  const auto value = found->get<int64_t>();
  if (value < minimum || value > kMaxRememberedSide) return std::nullopt;
  return static_cast<int>(value);
}

[[noreturn]] void FailSave(const std::filesystem::path& file, const std::string& why) {
  throw HostError("cannot remember the window in " + file.string() + ": " + why);
}

// Writes all of `text` to a new file beside `file` and renames it over.
void ReplaceFile(const std::filesystem::path& file, const std::string& text) {
  // The same folder keeps the rename within one file system, where it replaces the old file in one
  // step. mkstemp then puts the real name over the Xs.
  std::string temporary = (file.parent_path() / (file.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) FailSave(file, std::strerror(errno));
  int failure = 0;  // the first errno on the way
  // write may take only part of the text, so done moves on by what was taken; an interrupted call
  // is tried again.
  for (size_t done = 0; failure == 0 && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      failure = n == 0 ? EIO : errno;
    }
  }
  // The data is flushed before the rename, so the final name does not come to stand for unwritten
  // text. The descriptor is closed even after a failure, and the first error is the one reported.
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.c_str());
    FailSave(file, std::strerror(failure));
  }
}

}  // namespace

std::optional<std::filesystem::path> WindowSettingsFile(const Environment& environment) {
  std::filesystem::path base;
  // The XDG rules ignore a relative folder.
  if (const auto config = environment("XDG_CONFIG_HOME"); config && config->front() == '/') {
    base = *config;
  } else if (const auto home = environment("HOME"); home && home->front() == '/') {
    base = std::filesystem::path(*home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / kApplicationFolder / kFileName;
}

WindowSettings LoadWindowSettings(const std::filesystem::path& file) {
  WindowSettings settings;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return settings;
  std::ifstream in(file, std::ios::binary);
  if (!in) return settings;
  // With exceptions off, bad JSON gives a discarded value, which fails the is_object test.
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return settings;
  const auto window = document.find("window");
  if (window == document.end() || !window->is_object()) return settings;
  settings.width = SideIn(*window, "width", kMinRememberedWidth);
  settings.height = SideIn(*window, "height", kMinRememberedHeight);
  // A size is only worth keeping whole.
  if (!settings.width || !settings.height) settings.width = settings.height = std::nullopt;
  if (const auto fullscreen = window->find("fullscreen");
      fullscreen != window->end() && fullscreen->is_boolean()) {
    settings.fullscreen = fullscreen->get<bool>();
  }
  return settings;
}

void SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings) {
  nlohmann::json window{{"fullscreen", settings.fullscreen}};
  if (settings.width && settings.height) {
    window["width"] = *settings.width;
    window["height"] = *settings.height;
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) FailSave(file, error.message());
  ReplaceFile(file, nlohmann::json{{"window", window}}.dump(2) + "\n");
}

}  // namespace vk::host
