#pragma once
// Every file vkartgen writes, by its path inside the content folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "glyphs.h"

namespace vk::art {

struct PictureJob {
  std::string path;  // as the manifest names it
  std::function<void(const std::filesystem::path& to, const Font& font)> write;
};

std::vector<PictureJob> PictureSet();

}  // namespace vk::art
