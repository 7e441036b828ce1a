#pragma once
// An environment made of the given variables and nothing else.

#include <map>
#include <string>

#include "host/common/environment.h"

namespace vk::host::testing {

inline Environment EnvironmentOf(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace vk::host::testing
