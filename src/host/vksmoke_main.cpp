// vksmoke: the smoke program on either host.
#include <iostream>

#include "host/common/host_options.h"
#include "host/runner.h"
#include "smoke/smoke.h"

int main(int argc, char** argv) {
  CLI::App app{"A test pattern through one chipset method's five banks, then a message in text mode.",
               "vksmoke"};
  vk::host::HostOptions options;
  vk::host::AddHostOptions(app, options);
  int chipsetId = vk::smoke::kVesaChipsetId;
  // CLI::Range turns away any ID outside 0..21 during parsing, so the later cast to uint8_t cannot
  // cut the value short.
  app.add_option("--smoke-chipset", chipsetId, "The chipset method that draws, 0..21 (default: 1, VESA)")
      ->option_text("ID")
      ->check(CLI::Range(0, 21));
  if (const auto code = vk::host::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *code;
  // The lambda copies chipsetId, so it must be built after parsing has stored the chosen ID.
  return vk::host::RunGuest(options, [chipsetId](vk::platform::Pc& pc) {
    vk::smoke::RunSmoke(pc, static_cast<uint8_t>(chipsetId));
  });
}
