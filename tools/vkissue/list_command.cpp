// vkissue list EXE [--json]: one line per piece of an issue file.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

#include "commands.h"
#include "vkissue/lib/built_executable.h"

namespace vk::issue {

namespace {

struct ListOptions {
  std::string executable;
  bool json = false;
};

// Text lines are printed as the pieces are unpacked, so a piece that throws leaves the earlier
// lines on the screen. JSON is collected and written only after the last piece, so a failure gives
// no partial document.
void List(const ListOptions& options) {
  BuiltExecutable executable(options.executable);
  const Catalogue& catalogue = executable.catalogue();
  nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
  for (const CataloguePiece& piece : catalogue.pieces) {
    // Unpacking checks that the piece decodes to what was built.
    size_t unpacked = 0;
    // The bytes are counted and dropped; a piece may arrive in several parts, hence the sum.
    executable.Unpack(piece, [&](std::span<const uint8_t> part) { unpacked += part.size(); });
    if (options.json) {
      pieces.push_back({{"kind", PieceKindName(piece.kind)},
                        {"offset", piece.offset},
                        {"storedSize", piece.storedSize},
                        {"unpackedSize", unpacked},
                        {"name", piece.name}});
      continue;
    }
    // The temporary string gives printf a terminated name and lives until the call returns.
    std::printf("%-18s offset 0x%06X  stored %7u  unpacked %7zu  %s\n",
                std::string(PieceKindName(piece.kind)).c_str(), static_cast<unsigned>(piece.offset),
                static_cast<unsigned>(piece.storedSize), unpacked, piece.name.c_str());
  }
  if (options.json) {
    // The ordered type keeps the keys in the order written here instead of sorting them.
    const nlohmann::ordered_json out = {
        {"issue", catalogue.issue}, {"archiveBytes", catalogue.archiveBytes}, {"pieces", pieces}};
    std::cout << out.dump(2) << "\n";
  }
}

}  // namespace

void RegisterList(CLI::App& app) {
  // Shared with the callback, which runs during parsing, after this function has returned; the
  // option bindings point into the same object.
  auto options = std::make_shared<ListOptions>();
  CLI::App* command = app.add_subcommand(
      "list", "List the pieces of an issue file: kind, archive offset, stored size, unpacked size, name");
  command->add_option("executable", options->executable, "The built program, e.g. VK#04.EXE")->required();
  command->add_flag("--json", options->json, "The same as JSON");
  command->callback([options] { List(*options); });
}

}  // namespace vk::issue
