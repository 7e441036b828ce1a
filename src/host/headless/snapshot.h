#pragma once
// A snapshot of the machine as the headless host takes it: the frame as an
// RGB PNG at the frame's own size, in the DAC's exact colours, and the text
// screen as UTF-8.

#include <filesystem>
#include <string>

#include "host/common/frame_png.h"

namespace vk::host {

// Throws HostError.
void WriteText(const std::filesystem::path& file, const std::string& text);

// Makes `directory` if need be and checks that files can be written in it;
// throws HostError naming it otherwise.
void PrepareSnapshotDirectory(const std::filesystem::path& directory);

}  // namespace vk::host
