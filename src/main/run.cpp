#include "main/program.h"

namespace vk {

// Until the start-up and the menu loop exist, the magazine leaves at once.
void Program::Run() {
  Shutdown();
}

}  // namespace vk
