// VK#04.EXE: the magazine on either host, with the issue its own file carries.
#include <iostream>

#include "host/common/host_options.h"
#include "host/own_issue_block.h"
#include "host/runner.h"
#include "main/issue_start.h"

int main(int argc, char** argv) {
  CLI::App app{"VELKOR DISK NEWS#04 on a virtual PC. The options are the machine's; the magazine takes none.",
               "VK#04.EXE"};
  vk::host::HostOptions options;
  vk::host::AddHostOptions(app, options);
  if (const auto code = vk::host::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *code;
  return vk::host::RunGuest(options,
                            [](vk::platform::Pc& pc) { vk::RunIssue(pc, vk::host::OwnIssueBlock()); });
}
