// vkartgen: paints every picture of the demo issue into a content folder.
//   vkartgen --font FONT.bin --out DIR [--only PART-OF-A-PATH]

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "glyphs.h"
#include "picture_set.h"

// Reads options in pairs, loads the font once, then runs the jobs of PictureSet in order. Bad
// arguments return 2 before the font is loaded. An exception returns 1 and leaves the pictures
// already written in place.
int main(int argc, char** argv) {
  std::filesystem::path fontPath;
  std::filesystem::path outDir;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--font") {
      fontPath = argv[i + 1];
    } else if (option == "--out") {
      outDir = argv[i + 1];
    } else if (option == "--only") {
      only = argv[i + 1];
    } else {
      // An empty font path fails the check below, so an unknown option ends in the usage text.
      fontPath.clear();
      break;
    }
  }
  // argc counts the program name, so an even value means an option without its value.
  if (argc % 2 == 0 || fontPath.empty() || outDir.empty()) {
    std::cerr << "usage: vkartgen --font FONT.bin --out DIR [--only PART-OF-A-PATH]\n";
    return 2;
  }
  try {
    const vk::art::Font font = vk::art::Font::Load(fontPath);
    for (const vk::art::PictureJob& job : vk::art::PictureSet()) {
      if (job.path.find(only) != std::string::npos) job.write(outDir / job.path, font);
    }
  } catch (const std::exception& e) {
    std::cerr << "vkartgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
