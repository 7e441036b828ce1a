/*
 * Turns a manifest and the files it names into an archive layout and an encoded issue block, all
 * in memory. The planning steps come first: they read the sources through one shared Sources
 * object, which resolves paths and records the files found, and fill a plan and part of the
 * catalogue. LayOutArchive then gives the pieces their places. The picture escapes and the article
 * warnings have to wait for that, as they need the finished picture table and the piece offsets.
 * The rest of the catalogue is filled from the layout, and only then is the block encoded. Faults
 * end the build as exceptions that name the place; oddities come back as warnings.
 */
#include "vkissue/lib/issue_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "vkissue/lib/article_layout.h"
#include "vkissue/lib/catalogue.h"
#include "vkissue/lib/charset.h"
#include "vkissue/lib/dcl_codec.h"
#include "vkissue/lib/ilbm.h"
#include "vkissue/lib/inline_picture.h"
#include "vkissue/lib/manifest.h"
#include "vkissue/lib/module_layout.h"
#include "vkissue/lib/pcx_writer.h"
#include "vkissue/lib/picture_source.h"
#include "vkissue/lib/title_layout.h"

namespace vk::issue {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot read");
  return bytes;
}

// How a content path is read; one path serves one way only, so that
// unpacking writes one file for it.
enum class Role { kText, kRaw, kScreenPicture, kPalettePicture, kTransparentPicture };

// Keeps two records over a whole build: the role in which each path was first used, and the files
// found. One object has to serve all the planning steps, or a clash between a menu row and a
// built-in piece would go unseen.
class Sources {
 public:
  Sources(const BuildRequest& request, std::string manifestName)
      : search_(request.search), manifestName_(std::move(manifestName)) {}

  // The role is compared before the disk is looked at, so a path used in two ways fails whether or
  // not the file exists. Using a path again in the same role is allowed, and adds it to inputs_
  // once more.
  fs::path Find(const std::string& path, const std::string& where, Role role) {
    // try_emplace leaves an entry that is already there untouched, so it->second is the role of
    // the first use.
    const auto [it, fresh] = roles_.try_emplace(path, role);
    if (!fresh && it->second != role) {
      throw ManifestError(manifestName_ + ": " + where + ": \"" + path +
                          "\" is used before as another kind of content");
    }
    for (const fs::path& folder : search_) {
      const fs::path candidate = folder / path;
      // With an error code the test does not throw: a folder that does not exist just counts as
      // having no such file, and the next one is tried.
      std::error_code error;
      if (fs::is_regular_file(candidate, error)) {
        // The record is absolute and so does not depend on the working directory, while the
        // returned path stays as the search folder spelled it, which is how later error messages
        // show it.
        inputs_.push_back(fs::absolute(candidate));
        return candidate;
      }
    }
    std::string folders;
    for (const fs::path& folder : search_) folders += (folders.empty() ? "" : ", ") + folder.string();
    throw ManifestError(manifestName_ + ": " + where + ": \"" + path +
                        "\" is in none of the search folders (" + (folders.empty() ? "none given" : folders) +
                        ")");
  }

  std::vector<fs::path>& inputs() { return inputs_; }

 private:
  std::vector<fs::path> search_;
  std::string manifestName_;
  std::map<std::string, Role> roles_;
  std::vector<fs::path> inputs_;
};

// Runs `load` and puts `where` in front of any error that does not name its place already.
template <typename Load>
auto Named(const std::string& where, Load load) {
  // The two typed handlers must stand before the general one. Both errors are runtime errors too,
  // so the last handler would otherwise catch them, add a second place and turn them into plain
  // runtime errors.
  try {
    return load();
  } catch (const MarkupError&) {
    throw;
  } catch (const ManifestError&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
}

// The content is moved into the piece first, so the compressor has to read piece.content; the
// parameter is empty by then.
Piece Compressed(PieceKind kind, std::string name, std::vector<uint8_t> content, PieceCoding coding) {
  Piece piece{kind, std::move(name), std::move(content), {}, 0};
  piece.stored = CompressPiece(piece.content, coding);
  return piece;
}

// The escapes carry their place in the source with them, so that CheckEscapes can still name it
// long after the text has been encoded.
struct ArticleText {
  std::vector<uint8_t> bytes;
  std::vector<PictureEscape> escapes;
};

// Both limits are measured on the encoded bytes, not on the source file, whose markup may be
// longer or shorter than what it encodes to.
ArticleText EncodeArticle(const fs::path& file) {
  const std::vector<uint8_t> source = ReadFile(file);
  ArticleText text;
  text.bytes = EncodeMarkup(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()),
                            file.string(), TextShape::kLines, &text.escapes);
  const std::string name = file.string();
  // The limit itself still fits: 64,993 bytes pass and 64,994 are refused.
  if (text.bytes.size() > kTextBufferRoomBytes) {
    throw std::runtime_error(name + ": " + std::to_string(text.bytes.size()) +
                             " bytes, more than the program's text buffer holds (" +
                             std::to_string(kTextBufferRoomBytes) + ")");
  }
  // The viewer's page index ends at the first FFh; bytes behind the last CR LF make one more line.
  const auto end = std::find(text.bytes.begin(), text.bytes.end(), 0xFF);
  // Searching backwards and taking base() gives the position just behind the last 0Dh, or the
  // start of the text if there is none. For "A", CR, LF one byte follows the CR, so no line is
  // open and the count is 1. For "A", CR, LF, "B" two bytes follow, so "B" is an open line and the
  // count is 2. A text without a CR is one line, or none if it is empty.
  const auto afterLastCr = std::find(std::make_reverse_iterator(end), text.bytes.rend(), 0x0D).base();
  const bool openLastLine =
      afterLastCr == text.bytes.begin() ? end != text.bytes.begin() : end - afterLastCr > 1;
  const auto lines = static_cast<size_t>(std::count(text.bytes.begin(), end, 0x0D)) + (openLastLine ? 1 : 0);
  if (lines > kArticleLinesMost) {
    throw std::runtime_error(name + ": " + std::to_string(lines) +
                             " lines, more than the viewer pages through (" +
                             std::to_string(kArticleLinesMost) + ")");
  }
  return text;
}

// Runs after the layout, when the number of inline pictures is known. With base 3 the letter C
// gives 3 + 2 = picture 5, so the issue needs at least 6 of them.
void CheckEscapes(const std::vector<PictureEscape>& escapes, uint16_t base, size_t records) {
  for (const PictureEscape& escape : escapes) {
    // The cast makes a letter below A wrap to a high number ('@' gives 255) instead of pointing in
    // front of the base. The sum is a size_t, so a base near 65,535 does not wrap back to the
    // first pictures.
    const size_t record = base + static_cast<uint8_t>(escape.letter - 'A');
    if (record >= records) {
      throw MarkupError(escape.where, std::string("{pic:") + static_cast<char>(escape.letter) +
                                          "} with base " + std::to_string(base) + " is inline picture " +
                                          std::to_string(record) + ", but the issue has " +
                                          std::to_string(records));
    }
  }
}

// The transparency decides the role, so one file cannot serve both as a picture with a transparent
// index 0 and as one without.
std::vector<uint8_t> PalettePictureBytes(Sources& sources, const std::string& path, const std::string& where,
                                         Transparency transparency, int width, int height) {
  const Role role =
      transparency == Transparency::kIndexZero ? Role::kTransparentPicture : Role::kPalettePicture;
  const fs::path file = sources.Find(path, where, role);
  return Named(where, [&] { return LoadMenuPalettePicture(file, transparency, width, height).pixels; });
}

// The parser gets a view into `bytes`, which only has to live until the call returns, as the
// manifest keeps strings of its own.
Manifest ReadManifest(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return ParseManifest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       path.string());
}

// The escapes an article's text makes, kept to check once the pictures are numbered.
using ArticleEscapes = std::array<std::vector<PictureEscape>, kMenuItems>;

// Lays out the title, then reads and compresses what the row's kind needs. `escapes` is filled for
// an article and stays empty for the other kinds, which CheckPictureReferences relies on when it
// looks at articles only.
RowPlan PlanRow(const ManifestRow& row, const std::string& manifestName, size_t page, size_t line,
                Sources& sources, std::vector<PictureEscape>& escapes) {
  const std::string where = RowName(page, line);
  RowPlan planned;
  const RowTitle title = LayOutRow(row, manifestName, page, line);
  planned.kind = title.kind;
  planned.title = title.title;
  switch (row.kind) {
    case RowKind::kArticle: {
      const fs::path file = sources.Find(row.content, where, Role::kText);
      ArticleText text = Named(where, [&] { return EncodeArticle(file); });
      escapes = std::move(text.escapes);
      planned.piece =
          Compressed(PieceKind::kArticle, row.content, std::move(text.bytes), PieceCoding::kAscii);
      for (const std::string& picture : row.pictures) {
        const fs::path pictureFile = sources.Find(picture, where, Role::kTransparentPicture);
        // A row can list several pictures, so the picture's path is added to the place an error
        // names.
        std::vector<uint8_t> bytes = Named(where + ": " + picture, [&] {
          return EncodeInlinePicture(LoadMenuPalettePicture(pictureFile, Transparency::kIndexZero));
        });
        planned.pictures.push_back(
            Compressed(PieceKind::kInlinePicture, picture, std::move(bytes), PieceCoding::kBinary));
      }
      // ParseManifest has already held the number to 0 to 65535, so the cast loses nothing.
      // Without a base in the manifest the plan keeps its own default.
      if (row.pictureBase) planned.pictureBase = static_cast<uint16_t>(*row.pictureBase);
      break;
    }
    case RowKind::kPicture: {
      const fs::path file = sources.Find(row.content, where, Role::kScreenPicture);
      // The manifest's choice of PCX length applies to menu pictures; the built-in pictures are
      // written without one.
      std::vector<uint8_t> pcx =
          Named(where, [&] { return WritePcx(LoadScreenPicture(file), row.pcxLength); });
      planned.piece = Compressed(PieceKind::kMenuPicture, row.content, std::move(pcx), PieceCoding::kBinary);
      break;
    }
    case RowKind::kFile: {
      const fs::path file = sources.Find(row.content, where, Role::kRaw);
      // ReadFile puts the path into its own errors, so this call does without Named.
      planned.piece = Compressed(PieceKind::kFile, row.content, ReadFile(file), PieceCoding::kBinary);
      break;
    }
    // Blank, rule, heading and text rows consist of their title alone and have no piece.
    default:
      break;
  }
  return planned;
}

// Page and row become one index, page x rows per page + row: with 40 rows, the sixth row of the
// second page is 1 x 40 + 5 = 45. The escapes are stored under the same index as the row, and
// CheckPictureReferences and ArticleWarnings divide it back into page and row.
void PlanMenuRows(const Manifest& manifest, const std::string& manifestName, Sources& sources,
                  IssuePlan& plan, ArticleEscapes& escapes) {
  for (size_t p = 0; p < data::kMenuPages; ++p) {
    for (size_t r = 0; r < data::kMenuEntriesPerPage; ++r) {
      const size_t index = p * data::kMenuEntriesPerPage + r;
      plan.rows[index] = PlanRow(manifest.pages[p][r], manifestName, p, r, sources, escapes[index]);
    }
  }
}

// The title, info, music menu, exit and splash pictures, the two modules and the background.
void PlanBuiltInPieces(const BuiltInSources& b, Sources& sources, IssuePlan& plan) {
  // Paths, names and kBuiltInOrder are matched by position alone. A change to the order of one has
  // to be made in all three, or a piece would be read from another piece's path.
  const std::array<const std::string*, kBuiltInOrder.size()> builtInPaths = {
      &b.title, &b.module1, &b.module2, &b.splash, &b.info, &b.musicMenu, &b.exit};
  static constexpr const char* kBuiltInNames[] = {"title", "module1",   "module2", "splash",
                                                  "info",  "musicMenu", "exit"};
  for (size_t i = 0; i < kBuiltInOrder.size(); ++i) {
    const std::string where = std::string("builtIn.") + kBuiltInNames[i];
    const std::string& path = *builtInPaths[i];
    // Modules go in byte for byte; the other built-in pieces are pictures and are converted to
    // PCX.
    const bool module = kBuiltInOrder[i] == PieceKind::kModule1 || kBuiltInOrder[i] == PieceKind::kModule2;
    const fs::path file = sources.Find(path, where, module ? Role::kRaw : Role::kScreenPicture);
    std::vector<uint8_t> content = Named(where + ": " + path, [&] {
      if (!module) return WritePcx(LoadScreenPicture(file));
      std::vector<uint8_t> bytes = ReadFile(file);
      // The result is dropped. The call is here so that a module whose layout cannot be read stops
      // the build, with the manifest's name for it in the message.
      ReadModuleLayout(bytes);
      return bytes;
    });
    plan.builtIn[i] = Compressed(kBuiltInOrder[i], path, std::move(content), PieceCoding::kBinary);
  }
  // The background is the one built-in picture that is matched to the menu's palette and stored as
  // ILBM instead of PCX.
  IndexedPicture background;
  background.width = kScreenWidth;
  background.height = kScreenHeight;
  background.pixels = PalettePictureBytes(sources, b.background, "builtIn.background", Transparency::kNone,
                                          kScreenWidth, kScreenHeight);
  background.palette = MenuPalette8();
  std::vector<uint8_t> ilbm = WriteBackgroundIlbm(background);
  // Content and stored bytes are the same here, as the background is not compressed; the catalogue
  // therefore lists two equal sizes for it.
  plan.background = Piece{PieceKind::kBackground, b.background, ilbm, ilbm, 0};
}

// The buttons, the two pointers and the font, which the block carries as they are.
void LoadImagesAndFont(const Manifest& manifest, Sources& sources, Catalogue& catalogue) {
  // The buttons come as one picture, 14 button heights tall. The copy below takes its length from
  // the loaded pixels, so the size asked for here must agree with the room in the catalogue.
  const std::vector<uint8_t> buttons =
      PalettePictureBytes(sources, manifest.images.buttons, "images.buttons", Transparency::kNone,
                          static_cast<int>(data::kButtonWidth), static_cast<int>(data::kButtonHeight * 14));
  std::copy(buttons.begin(), buttons.end(), catalogue.buttonBitmaps.begin());
  // Each pointer is 16 x 16, so 256 palette indices, of which 0 lets the screen show through.
  const std::vector<uint8_t> arrow = PalettePictureBytes(
      sources, manifest.images.arrowPointer, "images.arrowPointer", Transparency::kIndexZero, 16, 16);
  std::copy(arrow.begin(), arrow.end(), catalogue.arrowPointer.begin());
  const std::vector<uint8_t> disk = PalettePictureBytes(
      sources, manifest.images.diskPointer, "images.diskPointer", Transparency::kIndexZero, 16, 16);
  std::copy(disk.begin(), disk.end(), catalogue.diskPointer.begin());
  const fs::path file = sources.Find(manifest.font, "font", Role::kRaw);
  const std::vector<uint8_t> font = ReadFile(file);
  // This has to come before the copy, which writes as many bytes as the file has.
  if (font.size() != data::kFontBytes) {
    throw std::runtime_error(file.string() + ": a font is 4,096 bytes (256 glyphs of 8 x 16), not " +
                             std::to_string(font.size()));
  }
  std::copy(font.begin(), font.end(), catalogue.font.begin());
}

// Every picture escape, in the articles and in the titles, names a picture the issue has.
void CheckPictureReferences(const ArchiveLayout& layout, const ArticleEscapes& escapes,
                            const std::string& manifestName) {
  // The table's length in bytes gives the number of pictures, which is the bound for the escapes
  // of both articles and titles.
  const size_t records = layout.inlinePictureTable.size() / data::kInlinePictureRecordBytes;
  for (size_t i = 0; i < kMenuItems; ++i) {
    const MenuItem& item = layout.menu[i];
    if (item.kind == MenuKind::kArticle) CheckEscapes(escapes[i], item.pictureBase, records);
    // Titles are drawn with base 0.
    for (size_t k = 0; k + 1 < data::kMenuTitleBytes; ++k) {
      // E1h starts an escape and the byte behind it is the letter, which is why the loop stops one
      // byte early. E1h followed by C names picture 2, so at least three pictures must exist. A
      // byte below A wraps to a high number here too.
      if (item.title[k] == 0xE1 &&
          static_cast<size_t>(static_cast<uint8_t>(item.title[k + 1] - 'A')) >= records) {
        throw ManifestError(manifestName + ": " +
                            RowName(i / data::kMenuEntriesPerPage, i % data::kMenuEntriesPerPage) +
                            ": the title's picture escape names an inline picture the issue does not have");
      }
    }
  }
}

// What the viewer would show oddly: pictures past an edge, an early end the manifest does not mean.
std::vector<std::string> ArticleWarnings(const ArchiveLayout& layout, const Manifest& manifest) {
  // Works in three passes: the menu gives each article's base and early end, the inline pictures
  // give their sizes, and the articles are examined last. Menu items and pieces are matched by
  // archive offset.
  std::vector<PictureSize> pictureSizes;
  std::map<uint32_t, uint16_t> articleBases;
  std::set<uint32_t> endingEarly;
  for (size_t i = 0; i < kMenuItems; ++i) {
    const MenuItem& item = layout.menu[i];
    if (item.kind != MenuKind::kArticle) continue;
    // If two rows point at one piece, the base of the later row stands, while a single row that
    // ends early is enough to mark the piece.
    articleBases[item.piece] = item.pictureBase;
    if (manifest.pages[i / data::kMenuEntriesPerPage][i % data::kMenuEntriesPerPage].endsEarly) {
      endingEarly.insert(item.piece);
    }
  }
  // All sizes are gathered before the first article is examined, so it does not matter whether an
  // article lies before or behind its pictures.
  for (const Piece& piece : layout.pieces) {
    if (piece.kind == PieceKind::kInlinePicture) {
      const InlinePicture picture = DecodeInlinePicture(piece.content);
      pictureSizes.push_back({picture.width, picture.height});
    }
  }
  std::vector<std::string> warnings;
  for (const Piece& piece : layout.pieces) {
    if (piece.kind != PieceKind::kArticle) continue;
    // at() throws for an article that no menu item points at, so each article piece must have come
    // from a menu row.
    const std::vector<std::string> found =
        ArticleLayoutWarnings(piece.content, piece.name, articleBases.at(piece.offset), pictureSizes,
                              endingEarly.contains(piece.offset));
    warnings.insert(warnings.end(), found.begin(), found.end());
  }
  return warnings;
}

// The tables the program reads, and what vkissue needs to give the issue back as files.
void DescribeArchive(const ArchiveLayout& layout, const Manifest& manifest, Catalogue& catalogue) {
  // The archive's checksum covers the bytes as stored, whereas each piece's checksum covers its
  // unpacked content, so it can be compared after unpacking.
  catalogue.issue = manifest.issue;
  catalogue.menuTable = EncodeMenuTable(layout.menu);
  catalogue.directory = layout.directory;
  catalogue.inlinePictureTable = layout.inlinePictureTable;
  catalogue.archiveBytes = static_cast<uint32_t>(layout.archive.size());
  catalogue.archiveCrc = Crc32(layout.archive);
  for (const Piece& piece : layout.pieces) {
    catalogue.pieces.push_back({piece.kind, piece.offset, static_cast<uint32_t>(piece.stored.size()),
                                static_cast<uint32_t>(piece.content.size()), Crc32(piece.content),
                                piece.name});
  }
  // The JSON is written anew from the parsed manifest, so comments and spacing of the source
  // manifest do not reach the block.
  catalogue.manifestJson = ManifestToJson(manifest);
}

}  // namespace

// The order matters: pieces are planned, then laid out, then checked, then described. The
// manifest's name is kept as a string because most steps put it into their errors.
BuiltIssue BuildIssue(const BuildRequest& request) {
  const std::string manifestName = request.manifest.string();
  const Manifest manifest = ReadManifest(request.manifest);
  Sources sources(request, manifestName);

  IssuePlan plan;
  ArticleEscapes escapes;
  PlanMenuRows(manifest, manifestName, sources, plan, escapes);
  PlanBuiltInPieces(manifest.builtIn, sources, plan);
  Catalogue catalogue;
  LoadImagesAndFont(manifest, sources, catalogue);

  BuiltIssue built;
  // The plan is moved away here; from now on the pieces are found in built.layout.
  built.layout = LayOutArchive(std::move(plan));
  CheckPictureReferences(built.layout, escapes, manifestName);
  built.warnings = ArticleWarnings(built.layout, manifest);
  DescribeArchive(built.layout, manifest, catalogue);
  // Encoding comes last because the catalogue gets its images and font before the layout and its
  // tables and checksums after it.
  built.block = EncodeIssueBlock(catalogue);
  // The manifest is opened directly and not through Sources, so it has to be added to the inputs
  // by hand.
  built.inputs.push_back(fs::absolute(request.manifest));
  built.inputs.insert(built.inputs.end(), sources.inputs().begin(), sources.inputs().end());
  return built;
}

}  // namespace vk::issue
