// vkissue: makes the magazine's issues and reads built ones back.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <new>

#include "commands.h"

int main(int argc, char** argv) {
  CLI::App app{
      "vkissue: builds an issue of the magazine, lists or unpacks a built VK#04.EXE, and compresses or "
      "decompresses single DCL implode streams"};
  app.require_subcommand(1);
  vk::issue::RegisterBuild(app);
  vk::issue::RegisterList(app);
  vk::issue::RegisterUnpack(app);
  vk::issue::RegisterCompress(app);
  vk::issue::RegisterDecompress(app);
  try {
    // The chosen subcommand's callback runs inside parse, so errors from the commands themselves
    // also arrive in the handlers below.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help requests come this way too; exit prints the text and returns 0 for them.
    return app.exit(e);
  } catch (const std::bad_alloc&) {
    // Empty when memory ran out before a subcommand was recognised.
    const auto chosen = app.get_subcommands();
    std::cerr << "vkissue: not enough memory to " << (chosen.empty() ? "start" : chosen.front()->get_name())
              << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "vkissue: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
