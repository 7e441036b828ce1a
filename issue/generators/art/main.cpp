// vkartgen: paints every picture of the demo issue into a content folder.
//   vkartgen --font FONT.bin --out DIR [--only NAME]

#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "output.h"
#include "pictures.h"

namespace {

using vk::art::Font;

struct Job {
  std::string path;  // inside the content folder
  std::function<void(const std::filesystem::path&, const Font&)> write;
};

Job Paletted(std::string path, vk::art::PalettedImage (*paint)(const Font&)) {
  return {std::move(path), [paint](const auto& to, const Font& font) { WritePaletted(to, paint(font)); }};
}

Job Menu(std::string path, std::function<vk::art::IndexedImage(const Font&)> paint) {
  return {std::move(path), [paint](const auto& to, const Font& font) { WriteMenuIndexed(to, paint(font)); }};
}

std::vector<Job> Jobs() {
  using namespace vk::art;
  std::vector<Job> jobs = {
      Paletted("pictures/splash.png", PaintSplash),
      Paletted("pictures/title.png", PaintTitle),
      Paletted("pictures/info.png", PaintCrewInfo),
      Paletted("pictures/musicmenu.png", PaintMusicMenu),
      Paletted("pictures/exit.png", PaintClosing),
      Paletted("pictures/gallery1.png", PaintPlasma),
      Paletted("pictures/gallery2.png", PaintMandelbrot),
      Paletted("pictures/gallery3.png", PaintJulia),
      Paletted("pictures/gallery4.png", PaintSpheres),
      Paletted("pictures/gallery5.png", PaintLandscape),
      Paletted("pictures/gallery6.png", PaintFern),
      Paletted("pictures/gallery7.png", PaintTunnel),
      Menu("pictures/background.png", PaintBackground),
      Menu("images/buttons.png", PaintButtons),
      Menu("images/arrow.png", [](const Font&) { return PaintArrowPointer(); }),
      Menu("images/disk.png", [](const Font&) { return PaintDiskPointer(); }),
  };
  for (int k = 0; k < static_cast<int>(kInlineSizes.size()); ++k) {
    const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
    jobs.push_back(Menu("inline/inline" + number + ".png",
                        [k](const Font& font) { return PaintInlinePicture(k, font); }));
  }
  return jobs;
}

}  // namespace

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
      fontPath.clear();
      break;
    }
  }
  if (argc % 2 == 0 || fontPath.empty() || outDir.empty()) {
    std::cerr << "usage: vkartgen --font FONT.bin --out DIR [--only PART-OF-A-PATH]\n";
    return 2;
  }
  try {
    const Font font = Font::Load(fontPath);
    for (const Job& job : Jobs()) {
      if (job.path.find(only) != std::string::npos) job.write(outDir / job.path, font);
    }
  } catch (const std::exception& e) {
    std::cerr << "vkartgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
