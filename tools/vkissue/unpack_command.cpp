// vkissue unpack EXE DIR: every piece of a built executable as a readable file.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "commands.h"
#include "vkissue/lib/issue_unpacker.h"

namespace vk::issue {

namespace {

struct UnpackOptions {
  std::string executable;
  std::string folder;
};

}  // namespace

void RegisterUnpack(CLI::App& app) {
  // The options are filled during parsing, after this function has returned, so the callback's
  // copy of the pointer keeps them alive. Both arguments are required, so both are set when it
  // runs.
  auto options = std::make_shared<UnpackOptions>();
  CLI::App* command = app.add_subcommand(
      "unpack",
      "Write every piece of a built executable into a folder, under the names its manifest gave them: "
      "articles "
      "as UTF-8 with the markup, pictures as PNG, modules and files as they are, with the font, images and "
      "manifest.json; `vkissue build --manifest DIR/manifest.json --search DIR` builds the same issue again");
  command->add_option("executable", options->executable, "The built program, e.g. VK#04.EXE")->required();
  command->add_option("folder", options->folder, "Where to write the files")->required();
  command->callback([options] {
    BuiltExecutable executable(options->executable);
    // The count is printed only once UnpackIssue has returned; an exception from it or from
    // opening the executable skips the message and leaves through the parse call.
    const auto written = UnpackIssue(executable, options->folder);
    std::cout << written.size() << " files written to " << options->folder << "\n";
  });
}

}  // namespace vk::issue
