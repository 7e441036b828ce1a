#pragma once
// The issue manifest: three pages of forty menu rows, the built-in pieces,
// the images and the font, each named by a path relative to the search folders.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/issue_data.h"

namespace vk::issue {

class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RowKind { kBlank, kRule, kHeading, kText, kArticle, kPicture, kFile };

// How long the PCX writer makes a picture's stream (the picture view's
// palette lookup cares where the last 4,096-byte block ends).
enum class PcxLength { kNatural, kMultipleOf4096, kShortLastBlock };

struct ManifestRow {
  RowKind kind = RowKind::kBlank;
  std::string text;    // heading and text rows, in the title markup
  std::string title;   // article, picture and file rows, in the title markup
  std::string author;  // article and picture rows; may be empty
  std::string content;
  std::vector<std::string> pictures;  // article rows: inline pictures, in letter order
  std::optional<int> pictureBase;     // article rows: overrides the article's own base
  bool endsEarly = false;             // article rows: an FFh or 1Ah ends the text on purpose
  PcxLength pcxLength = PcxLength::kNatural;
};

using ManifestPage = std::array<ManifestRow, data::kMenuEntriesPerPage>;

struct BuiltInSources {
  std::string title, module1, module2, splash, info, musicMenu, exit, background;
};

struct ImageSources {
  std::string buttons, arrowPointer, diskPointer;
};

struct Manifest {
  std::string issue;
  std::array<ManifestPage, data::kMenuPages> pages;
  BuiltInSources builtIn;
  ImageSources images;
  std::string font;
};

// "page 2, row 17" (both counted from 1), the way every row error starts.
std::string RowName(size_t page, size_t row);

// Parses and checks a manifest; errors name `fileName` and the page and row.
// Comments (// and /* */) are allowed.
Manifest ParseManifest(std::string_view json, std::string_view fileName);

// The manifest as canonical JSON; ParseManifest of it gives the same manifest.
std::string ManifestToJson(const Manifest& manifest);

// Every content path the manifest names, each once, in manifest order.
std::vector<std::string> ContentPaths(const Manifest& manifest);

// A content path is relative, with '/' between plain names and no "..".
bool IsPlainRelativePath(std::string_view path);

}  // namespace vk::issue
