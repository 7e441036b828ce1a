#pragma once
// Where the window host's screenshot key puts its pictures and what it calls
// them: "vk04-YYYYMMDD-HHMMSS.png" in the XDG pictures folder (or the
// current folder), with "-2", "-3", ... before ".png" when the name is
// taken. A screenshot never replaces a file.

#include <ctime>
#include <filesystem>
#include <string>

#include "host/common/environment.h"
#include "platform/machine_io.h"

namespace vk::host {

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), when it names
// an existing folder; else the current folder.
[[nodiscard]] std::filesystem::path ScreenshotFolder(const Environment& environment);

// The name for local time `when`; `attempt` 0 is the plain one, n the
// (n + 1)th.
[[nodiscard]] std::string ScreenshotName(const std::tm& when, int attempt);

// Writes `frame` under the first free name for `when` in `folder` and
// returns its path; throws HostError.
std::filesystem::path SaveScreenshot(const std::filesystem::path& folder, const platform::Frame& frame,
                                     const std::tm& when);

}  // namespace vk::host
