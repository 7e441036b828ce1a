/*
 * Turns the pieces of a built executable back into editable files, and adds the images, the font
 * and the manifest from its catalogue. Files and modules are streamed out as they are; articles,
 * inline pictures, the background and the screen pictures are unpacked whole and converted. The
 * results gather in one OutputFiles object and are committed at the very end, so an error on the
 * way leaves the commit undone.
 */
#include "vkissue/lib/issue_unpacker.h"

#include <fstream>
#include <stdexcept>

#include "common/png_io.h"
#include "vkissue/lib/charset.h"
#include "vkissue/lib/ilbm.h"
#include "vkissue/lib/inline_picture.h"
#include "vkissue/lib/manifest.h"
#include "vkissue/lib/output_files.h"
#include "vkissue/lib/pcx_reader.h"

namespace vk::issue {

namespace {

namespace fs = std::filesystem;

// Far more than the program's text buffer or a full-screen picture takes.
constexpr uint32_t kConvertedPieceBytesMost = 16u << 20;

// One alpha value for each of the 256 palette indices: 0 is see-through, the others are opaque.
std::vector<uint8_t> TransparentZero() {
  std::vector<uint8_t> alpha(256, 0xFF);
  alpha[0] = 0;
  return alpha;
}

void AddPalettePicture(OutputFiles& out, const fs::path& path, int width, int height,
                       std::span<const uint8_t> pixels, bool transparentZero) {
  out.AddWritten(path, [&](const fs::path& temporary) {
    // The alpha table is a temporary that lives until this call ends, so the span may point into
    // it. An empty span means a picture without transparency.
    tools::WritePngIndexed(
        temporary, width, height, pixels, MenuPalette8(),
        transparentZero ? std::span<const uint8_t>(TransparentZero()) : std::span<const uint8_t>());
  });
}

void AddScreenPicture(OutputFiles& out, const fs::path& path, const IndexedPicture& picture) {
  out.AddWritten(path, [&](const fs::path& temporary) {
    tools::WritePngIndexed(temporary, picture.width, picture.height, picture.pixels, picture.palette);
  });
}

}  // namespace

std::vector<fs::path> UnpackIssue(BuiltExecutable& executable, const fs::path& folder) {
  const Catalogue& catalogue = executable.catalogue();
  // The manifest says where every file goes; parsing it also checks its paths.
  const Manifest manifest = ParseManifest(catalogue.manifestJson, "the executable's manifest");
  OutputFiles out;
  std::vector<fs::path> written;
  auto target = [&](const std::string& name) {
    // Piece names come from the catalogue, not from the parsed manifest, so they are tested
    // separately. Without this a name such as "../x" would be written outside the folder.
    if (!IsPlainRelativePath(name))
      throw std::runtime_error("a piece's name is not a plain relative path: " + name);
    written.push_back(folder / name);
    return folder / name;
  };

  for (const CataloguePiece& piece : catalogue.pieces) {
    const fs::path path = target(piece.name);
    if (piece.kind == PieceKind::kFile || piece.kind == PieceKind::kModule1 ||
        piece.kind == PieceKind::kModule2) {
      // As they are, and of any size: straight into the file.
      out.AddWritten(path, [&](const fs::path& temporary) {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        // The content arrives in parts and is written as it comes, so these pieces need no size
        // limit.
        executable.Unpack(piece, [&](std::span<const uint8_t> part) {
          file.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
        });
        file.close();
        // A failed write stays marked on the stream, so one test after closing covers all the
        // parts and the final flush.
        if (!file) throw std::runtime_error(path.string() + ": cannot write");
      });
      continue;
    }
    // The rest is converted whole; none of it is large when sound.
    if (piece.unpackedSize > kConvertedPieceBytesMost) {
      throw std::runtime_error(piece.name + ": " + std::to_string(piece.unpackedSize) +
                               " bytes, more than a piece of its kind can be");
    }
    const std::vector<uint8_t> content = executable.Unpack(piece);
    try {
      switch (piece.kind) {
        case PieceKind::kArticle:
          out.Add(path, DecodeMarkup(content));
          break;
        case PieceKind::kInlinePicture: {
          const InlinePicture picture = DecodeInlinePicture(content);
          AddPalettePicture(out, path, picture.width, picture.height, picture.pixels, true);
          break;
        }
        case PieceKind::kBackground: {
          const IndexedPicture picture = ReadBackgroundIlbm(content);
          AddScreenPicture(out, path, picture);
          break;
        }
        // Menu pictures and the built-in screens all hold PCX, which brings its own size and
        // palette.
        default:  // the full-screen pictures
          AddScreenPicture(out, path, ReadPcx(content));
          break;
      }
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(piece.name + ": " + e.what());
    }
  }
  // From here on the content comes straight from the catalogue, as these are not pieces of the
  // archive. The sizes must match those LoadImagesAndFont asks for, or the folder could not be
  // built again.
  AddPalettePicture(out, target(manifest.images.buttons), static_cast<int>(data::kButtonWidth),
                    static_cast<int>(data::kButtonHeight * 14), catalogue.buttonBitmaps, false);
  AddPalettePicture(out, target(manifest.images.arrowPointer), 16, 16, catalogue.arrowPointer, true);
  AddPalettePicture(out, target(manifest.images.diskPointer), 16, 16, catalogue.diskPointer, true);
  out.Add(target(manifest.font), catalogue.font);
  written.push_back(folder / "manifest.json");
  // The stored JSON is written unchanged; the parsed manifest only supplied the paths.
  out.Add(written.back(), catalogue.manifestJson);
  // Must stay the last step that can fail, behind all the conversions above.
  out.Commit();
  return written;
}

}  // namespace vk::issue
