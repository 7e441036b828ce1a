/*
 * Lists the output files as jobs, each a path with a function that paints and writes it. Building
 * the list paints nothing; the work happens when a job's write is called. The two helpers choose
 * the writer, so a painter's return type decides whether its own palette or the menu palette goes
 * into the file.
 */
#include "picture_set.h"

#include "output.h"
#include "pictures.h"

namespace vk::art {

namespace {

PictureJob Paletted(std::string path, PalettedImage (*paint)(const Font&)) {
  return {std::move(path), [paint](const auto& to, const Font& font) { WritePaletted(to, paint(font)); }};
}

// Takes std::function rather than a plain pointer because the inline pictures need a lambda that
// carries their number.
PictureJob Menu(std::string path, std::function<IndexedImage(const Font&)> paint) {
  return {std::move(path), [paint](const auto& to, const Font& font) { WriteMenuIndexed(to, paint(font)); }};
}

}  // namespace

std::vector<PictureJob> PictureSet() {
  std::vector<PictureJob> jobs = {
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
  // One job for each entry of kInlineSizes, so a new size adds a file by itself.
  for (int k = 0; k < static_cast<int>(kInlineSizes.size()); ++k) {
    std::string number = std::to_string(k);
    // Pads to two digits: 3 becomes inline/inline03.png.
    if (k < 10) number.insert(number.begin(), '0');
    jobs.push_back(Menu("inline/inline" + number + ".png",
                        [k](const Font& font) { return PaintInlinePicture(k, font); }));
  }
  return jobs;
}

}  // namespace vk::art
