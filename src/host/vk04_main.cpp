// VK#04.EXE: the magazine on either host, with the issue it is built with.
#include <iostream>
#include <memory>

#include "data/built_in_issue.h"
#include "host/common/host_options.h"
#include "host/runner.h"
#include "main/program.h"

int main(int argc, char** argv) {
  CLI::App app{"VELKOR DISK NEWS#04 on a virtual PC. The options are the machine's; the magazine takes none.",
               "VK#04.EXE"};
  vk::host::HostOptions options;
  vk::host::AddHostOptions(app, options);
  if (const auto code = vk::host::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *code;
  return vk::host::RunGuest(options, [](vk::platform::Pc& pc) {
    // On the heap: the program's state is one large object.
    const auto program = std::make_unique<vk::Program>(pc, vk::data::BuiltInIssue());
    program->Run();
  });
}
