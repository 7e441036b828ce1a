/*
 * Picks a folder from the XDG settings, builds a name from the time, and writes the frame under
 * the first name not yet taken. The folder search falls through a missing or unusable entry and
 * ends at the current folder. Name conflicts are settled by the exclusive create in WriteNewPng,
 * not by looking first.
 */
#include "host/common/screenshot.h"

#include <array>
#include <fstream>
#include <optional>
#include <system_error>

#include "host/common/frame_png.h"
#include "host/common/host_error.h"

namespace vk::host {
namespace {

// Enough for a second's worth of key repeats.
constexpr int kMaxAttempts = 1000;

std::optional<std::filesystem::path> ConfigHome(const Environment& environment) {
  // Environment gives none for an empty value, so front() has a character to read; a relative path
  // is passed over.
  if (const auto config = environment("XDG_CONFIG_HOME"); config && config->front() == '/') return *config;
  if (const auto home = environment("HOME"); home && home->front() == '/') {
    return std::filesystem::path(*home) / ".config";
  }
  return std::nullopt;
}

// The value of XDG_PICTURES_DIR in xdg-user-dirs' file: a quoted path,
// absolute or starting with "$HOME/".
std::optional<std::string> PicturesInUserDirs(const Environment& environment) {
  const auto configHome = ConfigHome(environment);
  if (!configHome) return std::nullopt;
  std::ifstream in(*configHome / "user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    // The extra character in the size test keeps the opening quote from also counting as the
    // closing one.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME/", 0) == 0) {
      const auto home = environment("HOME");
      if (!home) return std::nullopt;
      // substr(5) drops $HOME and keeps the slash: $HOME/Pictures with HOME=/home/me gives
      // /home/me/Pictures.
      value = *home + value.substr(5);
    }
    return value;
  }
  return std::nullopt;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && path.front() == '/' && std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path ScreenshotFolder(const Environment& environment) {
  if (const auto pictures = environment("XDG_PICTURES_DIR"); pictures && IsFolder(*pictures))
    return *pictures;
  if (const auto pictures = PicturesInUserDirs(environment); pictures && IsFolder(*pictures))
    return *pictures;
  return ".";
}

std::string ScreenshotName(const std::tm& when, int attempt) {
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &when);
  std::string name = std::string("vk04-") + stamp.data();
  // Attempt 0 adds nothing and attempt 1 adds -2, so the last of the 1000 tries ends in -1000.
  if (attempt > 0) {
    name += '-';
    name += std::to_string(attempt + 1);
  }
  name += ".png";
  return name;
}

std::filesystem::path SaveScreenshot(const std::filesystem::path& folder, const platform::Frame& frame,
                                     const std::tm& when) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const auto file = folder / ScreenshotName(when, attempt);
    // False means the name is taken; another failure throws out of the loop at once.
    if (WriteNewPng(file, frame)) return file;
  }
  throw HostError("no free screenshot name left in " + folder.string());
}

}  // namespace vk::host
