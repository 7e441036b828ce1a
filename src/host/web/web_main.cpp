// The magazine on the page. The page has made its DOS folder the current
// directory, with "VK#04.EXE" in it, before this starts; the program takes
// its issue from that file's block; the files it writes are stored as they
// take their place. The page hears of the end through
// Module.page.exited, and asks vk_web_issue_trouble about a file it is
// given before it keeps it.
#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "data/issue_block_finder.h"
#include "host/common/run_on_host.h"
#include "host/web/web_file_store.h"
#include "host/web/web_host.h"
#include "main/issue_start.h"
#include "platform/virtual_pc.h"

// clang-format off
EM_JS(void, vk_web_exited, (int code, const char* messages), {
  Module.page.exited(code, UTF8ToString(messages));
});
// clang-format on

namespace {

std::vector<uint8_t> ReadIssueFile() {
  std::ifstream in(vk::archive::kProgramFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Why the `size` bytes at `bytes` are no issue, in the program's words;
// empty for an issue. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vk_web_issue_trouble(const uint8_t* bytes, size_t size) {
  static std::string trouble;
  trouble = vk::IssueTrouble(vk::data::FindIssueBlock({bytes, size}));
  return trouble.c_str();
}

int main() {
  // What DOS printed, for the page to show at the end.
  std::ostringstream messages;
  int code = 0;
  {
    // Read whole: the program's tables point into it while it runs.
    const std::vector<uint8_t> issueFile = ReadIssueFile();
    vk::host::WebHost host;
    vk::host::WebFileStore store;
    vk::platform::MachineConfig config;
    config.fileStore = &store;
    vk::host::SharedConsole console(messages);
    config.messages = &console.Dos();
    vk::platform::VirtualPc pc(host, config);
    host.Attach(pc);
    code = vk::host::RunOnHost(
        host, pc,
        [&issueFile](vk::platform::Pc& machine) {
          vk::RunIssue(machine, vk::data::FindIssueBlock(issueFile));
        },
        console);
  }
  std::cerr << messages.str();
  vk_web_exited(code, messages.str().c_str());
  return code;
}
