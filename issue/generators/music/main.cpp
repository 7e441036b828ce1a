// vkmusicgen: composes the demo issue's two modules and writes them as
// music/VELKORM1.MOD (31 instruments, "M.K.") and music/VELKORM2.MOD
// (15 instruments) under the output folder.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "mod_file.h"
#include "songs.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches a write that fails only now. A
  // failed open ends up there too, since the stream stays in its failed state.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Composes the demo issue's music modules"};
  std::filesystem::path outDir;
  app.add_option("--out", outDir, "folder that receives music/VELKORM1.MOD and music/VELKORM2.MOD")
      ->required();
  // Returns from main here on --help or bad arguments, before anything is created.
  CLI11_PARSE(app, argc, argv);

  try {
    const std::filesystem::path musicDir = outDir / "music";
    std::filesystem::create_directories(musicDir);
    using vk::music::ModLayout;
    // The module is composed and checked before WriteFile opens the path, so a module that is
    // refused leaves an earlier file untouched. If the second module fails, the first stays
    // written.
    WriteFile(musicDir / "VELKORM1.MOD",
              vk::music::WriteModule(vk::music::ComposeVelkorM1(), ModLayout::kThirtyOneInstruments));
    WriteFile(musicDir / "VELKORM2.MOD",
              vk::music::WriteModule(vk::music::ComposeVelkorM2(), ModLayout::kFifteenInstruments));
  } catch (const std::exception& error) {
    std::cerr << "vkmusicgen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
