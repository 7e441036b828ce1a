#pragma once
// The C++ source that builds an issue's tables into the program: the
// catalogue blob and BuiltInIssue() with its spans pointing into it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vkissue/lib/catalogue.h"

namespace vk::issue {

std::string EmitIssueSource(std::span<const uint8_t> blob, const CatalogueSpans& spans,
                            const data::ResourceDirectory& directory, size_t inlinePictureTableBytes,
                            std::string_view manifestName);

}  // namespace vk::issue
