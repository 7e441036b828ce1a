#pragma once
// The process environment as the host's file locations read it; tests pass
// one of their own.

#include <functional>
#include <optional>
#include <string>

namespace vk::host {

// The value of a variable; none when it is unset or empty.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

[[nodiscard]] Environment ProcessEnvironment();

}  // namespace vk::host
