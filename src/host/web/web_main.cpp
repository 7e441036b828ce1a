// The magazine on the page. The page has made its DOS folder the current
// directory, with "VK#04.EXE" in it, before this starts; it hears of the
// end through Module.page.exited.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "data/built_in_issue.h"
#include "host/common/run_on_host.h"
#include "host/web/web_host.h"
#include "main/program.h"
#include "platform/virtual_pc.h"

// clang-format off
EM_JS(void, vk_web_exited, (int code, const char* messages), {
  Module.page.exited(code, UTF8ToString(messages));
});
// clang-format on

int main() {
  // What DOS printed, for the page to show at the end.
  std::ostringstream messages;
  int code = 0;
  {
    vk::host::WebHost host;
    vk::platform::MachineConfig config;
    config.messages = &messages;
    vk::platform::VirtualPc pc(host, config);
    host.Attach(pc);
    code = vk::host::RunOnHost(
        host, pc,
        [](vk::platform::Pc& machine) {
          // On the heap: the program's state is one large object.
          const auto program = std::make_unique<vk::Program>(machine, vk::data::BuiltInIssue());
          program->Run();
        },
        messages);
  }
  std::cerr << messages.str();
  vk_web_exited(code, messages.str().c_str());
  return code;
}
