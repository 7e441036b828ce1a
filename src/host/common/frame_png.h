#pragma once
// The machine's frame as an RGB PNG at the frame's own size, in the DAC's
// exact colours.

#include <filesystem>

#include "platform/machine_io.h"

namespace vk::host {

// Writes or replaces `file`; throws HostError.
void WritePng(const std::filesystem::path& file, const platform::Frame& frame);

// Writes `file` only if no file of that name exists: false, with nothing
// written, when one does. A failed write leaves no file. Throws HostError.
bool WriteNewPng(const std::filesystem::path& file, const platform::Frame& frame);

}  // namespace vk::host
