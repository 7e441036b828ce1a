#pragma once
// What the window host remembers between runs: the window's size and
// whether it was full screen, in a JSON file of its own under the XDG config
// folder. The DOS program's settings file never holds any of it.

#include <filesystem>
#include <optional>

#include "host/common/environment.h"

namespace vk::host {

struct WindowSettings {
  // The windowed client size; none when nothing (or nothing sensible) was kept.
  std::optional<int> width;
  std::optional<int> height;
  bool fullscreen = false;

  bool operator==(const WindowSettings&) const = default;
};

inline constexpr int kMinRememberedWidth = 640;
inline constexpr int kMinRememberedHeight = 480;
inline constexpr int kMaxRememberedSide = 16384;

// $XDG_CONFIG_HOME/vk04/host.json, or ~/.config/vk04/host.json; none when
// neither variable gives an absolute folder.
[[nodiscard]] std::optional<std::filesystem::path> WindowSettingsFile(const Environment& environment);

// The settings in `file`; the defaults for what is missing, unreadable or
// out of range, and for the whole file when it is not a JSON object.
[[nodiscard]] WindowSettings LoadWindowSettings(const std::filesystem::path& file);

// Writes `settings` to a temporary file beside `file` and renames it, so a
// failed write leaves the old file whole; makes the folder if need be.
// Throws HostError.
void SaveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

}  // namespace vk::host
