#pragma once
// How a step of the program ended: the code it left the program with, or -1
// when it returned.

#include <functional>

namespace vk::test {

[[nodiscard]] int ExitCodeOf(const std::function<void()>& step);

}  // namespace vk::test
