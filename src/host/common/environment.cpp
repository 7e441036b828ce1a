/*
 * Reads the process's variables with getenv at each lookup and hands the value back as a copy.
 */
#include "host/common/environment.h"

#include <cstdlib>

namespace vk::host {

Environment ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

}  // namespace vk::host
