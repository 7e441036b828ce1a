/*
 * Reads the manifest's JSON into a Manifest and writes one back as JSON. Parsing goes through a
 * Fields object for each JSON object. It notes each member that is asked for and at the end
 * refuses those that were not, so a misspelt name is an error and not silently ignored. Errors
 * name the file and, inside a part of the manifest, the place. ManifestToJson leaves out optional
 * members at their defaults, and what it writes has to be accepted by ParseManifest, as unpacking
 * relies on it.
 */
#include "vkissue/lib/manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace vk::issue {

namespace {

using Json = nlohmann::ordered_json;

struct KindName {
  RowKind kind;
  const char* name;
};
// Serves both directions, name to kind in ParseRow and kind to name in KindNameOf. A new kind
// needs its entry here and its name in ParseRow's error message.
constexpr KindName kKindNames[] = {
    {RowKind::kBlank, "blank"}, {RowKind::kRule, "rule"},       {RowKind::kHeading, "heading"},
    {RowKind::kText, "text"},   {RowKind::kArticle, "article"}, {RowKind::kPicture, "picture"},
    {RowKind::kFile, "file"},
};

const char* KindNameOf(RowKind kind) {
  for (const KindName& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  // Reached only for a kind that the table lacks; ParseRow would refuse this name when reading it
  // back.
  return "?";
}

// An empty `where` stands for the top level of the manifest and is left out of the message.
[[noreturn]] void Fail(std::string_view file, const std::string& where, const std::string& what) {
  throw ManifestError(std::string(file) + ": " + (where.empty() ? "" : where + ": ") + what);
}

// Reads one object's members, refusing members it does not know.
class Fields {
 public:
  // Keeps a reference to the object and a view of the file name, so both must outlive this one.
  Fields(const Json& object, std::string_view file, std::string where)
      : object_(object), file_(file), where_(std::move(where)) {
    if (!object.is_object()) Fail(file_, where_, "expected an object");
  }

  std::string String(const char* key, bool required) {
    // The name is noted even if the member is absent or of the wrong type: the set holds what the
    // reader knows, not what it found.
    used_.insert(key);
    const auto it = object_.find(key);
    if (it == object_.end()) {
      if (required) Fail(file_, where_, std::string("missing \"") + key + "\"");
      // An absent optional member reads the same as an empty string.
      return {};
    }
    if (!it->is_string()) Fail(file_, where_, std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
  }

  std::string Path(const char* key) {
    std::string path = String(key, true);
    if (!IsPlainRelativePath(path)) {
      Fail(file_, where_, std::string("\"") + key + "\" must be a relative path without \"..\": " + path);
    }
    return path;
  }

  // Gives a null pointer for an absent member. A member written as JSON null is present, so it
  // reaches the caller's type test and fails there.
  const Json* Member(const char* key) {
    used_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  // Call this after the last read, since a member not asked for by then counts as unknown.
  void RefuseOthers() const {
    for (const auto& [key, value] : object_.items()) {
      if (!used_.contains(key)) Fail(file_, where_, "unknown member \"" + key + "\"");
    }
  }

  std::string_view file() const { return file_; }
  const std::string& where() const { return where_; }

 private:
  const Json& object_;
  std::string_view file_;
  std::string where_;
  std::set<std::string, std::less<>> used_;
};

ManifestRow ParseRow(const Json& value, std::string_view file, const std::string& where) {
  Fields fields(value, file, where);
  const std::string kindName = fields.String("kind", true);
  ManifestRow row;
  // The match is exact, so "Article" with a capital letter is an unknown kind.
  const auto it = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                               [&](const KindName& k) { return kindName == k.name; });
  if (it == std::end(kKindNames)) {
    Fail(file, where,
         "unknown kind \"" + kindName + "\" (blank, rule, heading, text, article, picture, file)");
  }
  row.kind = it->kind;
  switch (row.kind) {
    case RowKind::kBlank:
    case RowKind::kRule:
      break;
    case RowKind::kHeading:
    case RowKind::kText:
      row.text = fields.String("text", true);
      break;
    case RowKind::kArticle:
    case RowKind::kPicture:
    case RowKind::kFile:
      row.title = fields.String("title", true);
      if (row.kind != RowKind::kFile) {
        row.author = fields.String("author", false);
      } else if (fields.Member("author")) {
        // Asking for the author here gives a message with the reason; RefuseOthers would only call
        // the member unknown.
        Fail(file, where, "a file entry's title is the name it is written under: it has no author");
      }
      row.content = fields.Path("content");
      break;
  }
  // These members are asked for on articles alone. On a row of another kind nobody asks for them,
  // and RefuseOthers turns them away.
  if (row.kind == RowKind::kArticle) {
    if (const Json* pictures = fields.Member("pictures")) {
      if (!pictures->is_array()) Fail(file, where, "\"pictures\" must be a list of paths");
      for (const Json& picture : *pictures) {
        // The type test comes first, because get() on a value that is not a string would throw the
        // JSON library's own error, without file and row.
        if (!picture.is_string() || !IsPlainRelativePath(picture.get<std::string>())) {
          Fail(file, where, "\"pictures\" must hold relative paths without \"..\"");
        }
        row.pictures.push_back(picture.get<std::string>());
      }
    }
    if (const Json* base = fields.Member("pictureBase")) {
      // 2.0 is not an integer to the JSON library and is refused. A number too large for 64 signed
      // bits turns negative in get(), so the test against 0 catches it: 18446744073709551615
      // becomes -1.
      if (!base->is_number_integer() || base->get<int64_t>() < 0 || base->get<int64_t>() > 0xFFFF) {
        Fail(file, where, "\"pictureBase\" must be a whole number from 0 to 65535");
      }
      row.pictureBase = base->get<int>();
    }
    if (const Json* early = fields.Member("endsEarly")) {
      if (!early->is_boolean()) Fail(file, where, "\"endsEarly\" must be true or false");
      row.endsEarly = early->get<bool>();
    }
  }
  if (row.kind == RowKind::kPicture) {
    if (const Json* length = fields.Member("pcxLength")) {
      // A value that is not a string becomes an empty name, matches neither choice and ends in the
      // same message.
      const std::string name = length->is_string() ? length->get<std::string>() : "";
      if (name == "multiple-of-4096") {
        row.pcxLength = PcxLength::kMultipleOf4096;
      } else if (name == "short-last-block") {
        row.pcxLength = PcxLength::kShortLastBlock;
      } else {
        Fail(file, where, "\"pcxLength\" must be \"multiple-of-4096\" or \"short-last-block\"");
      }
    }
  }
  // Stands behind all the reads of all kinds, so that each member the row's kind allows has been
  // asked for.
  fields.RefuseOthers();
  return row;
}

}  // namespace

// Counts from 1 for the reader: page 0, row 4 becomes "page 1, row 5".
std::string RowName(size_t page, size_t row) {
  return "page " + std::to_string(page + 1) + ", row " + std::to_string(row + 1);
}

// Tests the path as text, without touching the disk. It guards what is read below the search
// folders as well as what UnpackIssue writes.
bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  // Goes through the parts between slashes. For "a/b" they are "a" at 0 and "b" at 2; then start
  // becomes 4, beyond the length of 3, and the loop ends. In "a//b" the second part is empty, so
  // the path is refused.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    // A backslash separates folders on some systems and a NUL ends a name in system calls, so
    // either could make the path mean something other than what was tested.
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

Manifest ParseManifest(std::string_view json, std::string_view fileName) {
  Json root;
  try {
    // The last two arguments make errors throw and let the manifest contain comments.
    root = Json::parse(json.begin(), json.end(), nullptr, true, true);
  } catch (const Json::parse_error& e) {
    Fail(fileName, "", std::string("not valid JSON: ") + e.what());
  }
  Manifest manifest;
  Fields top(root, fileName, "");
  manifest.issue = top.String("issue", true);
  const Json* pages = top.Member("pages");
  // The size is settled here, before the loop indexes the list.
  if (!pages || !pages->is_array() || pages->size() != data::kMenuPages) {
    Fail(fileName, "", "\"pages\" must be a list of exactly 3 pages");
  }
  for (size_t p = 0; p < data::kMenuPages; ++p) {
    const Json& page = (*pages)[p];
    // The exact row count matters because a row's place in the list is its place in the menu;
    // blank rows have to be written out.
    if (!page.is_array() || page.size() != data::kMenuEntriesPerPage) {
      Fail(fileName, "page " + std::to_string(p + 1),
           "a page must be a list of exactly 40 rows (it has " +
               (page.is_array() ? std::to_string(page.size()) : std::string("none")) + ")");
    }
    for (size_t r = 0; r < data::kMenuEntriesPerPage; ++r) {
      manifest.pages[p][r] = ParseRow(page[r], fileName, RowName(p, r));
    }
  }
  const Json* builtIn = top.Member("builtIn");
  if (!builtIn) Fail(fileName, "", "missing \"builtIn\"");
  Fields b(*builtIn, fileName, "builtIn");
  // The values fill the struct by position and are all strings, so a swapped pair would compile
  // and send pieces to each other's paths. Braces evaluate from left to right, so the first bad
  // path in this order is the one reported.
  manifest.builtIn = {b.Path("title"), b.Path("module1"),   b.Path("module2"), b.Path("splash"),
                      b.Path("info"),  b.Path("musicMenu"), b.Path("exit"),    b.Path("background")};
  b.RefuseOthers();
  const Json* images = top.Member("images");
  if (!images) Fail(fileName, "", "missing \"images\"");
  Fields i(*images, fileName, "images");
  manifest.images = {i.Path("buttons"), i.Path("arrowPointer"), i.Path("diskPointer")};
  i.RefuseOthers();
  manifest.font = top.Path("font");
  // Comes after "font", the last top-level member to be read.
  top.RefuseOthers();
  return manifest;
}

// The ordered JSON type keeps members in the order they are added here, so equal manifests give
// equal text.
std::string ManifestToJson(const Manifest& manifest) {
  Json root;
  root["issue"] = manifest.issue;
  Json pages = Json::array();
  for (const ManifestPage& page : manifest.pages) {
    Json rows = Json::array();
    for (const ManifestRow& row : page) {
      Json entry;
      entry["kind"] = KindNameOf(row.kind);
      if (row.kind == RowKind::kHeading || row.kind == RowKind::kText) entry["text"] = row.text;
      if (row.kind == RowKind::kArticle || row.kind == RowKind::kPicture || row.kind == RowKind::kFile) {
        entry["title"] = row.title;
        // Optional members are written only when set. On rows that do not take them ParseRow would
        // refuse them, so writing defaults everywhere would make the text unreadable to it.
        if (!row.author.empty()) entry["author"] = row.author;
        entry["content"] = row.content;
      }
      if (!row.pictures.empty()) entry["pictures"] = row.pictures;
      if (row.pictureBase) entry["pictureBase"] = *row.pictureBase;
      // An explicit false in the source is dropped and reads back as the default.
      if (row.endsEarly) entry["endsEarly"] = true;
      if (row.pcxLength == PcxLength::kMultipleOf4096) entry["pcxLength"] = "multiple-of-4096";
      if (row.pcxLength == PcxLength::kShortLastBlock) entry["pcxLength"] = "short-last-block";
      rows.push_back(entry);
    }
    pages.push_back(rows);
  }
  root["pages"] = pages;
  const BuiltInSources& b = manifest.builtIn;
  root["builtIn"] = {
      {"title", b.title}, {"module1", b.module1},     {"module2", b.module2}, {"splash", b.splash},
      {"info", b.info},   {"musicMenu", b.musicMenu}, {"exit", b.exit},       {"background", b.background}};
  const ImageSources& i = manifest.images;
  root["images"] = {{"buttons", i.buttons}, {"arrowPointer", i.arrowPointer}, {"diskPointer", i.diskPointer}};
  root["font"] = manifest.font;
  // One row a line keeps the file readable and diffable.
  std::string out = "{\n  \"issue\": " + root["issue"].dump() + ",\n  \"pages\": [\n";
  for (size_t p = 0; p < pages.size(); ++p) {
    out += "    [\n";
    for (size_t r = 0; r < pages[p].size(); ++r) {
      // JSON allows no comma behind the last element, so the last row goes without; the pages
      // below follow the same rule.
      out += "      " + pages[p][r].dump() + (r + 1 < pages[p].size() ? ",\n" : "\n");
    }
    out += p + 1 < pages.size() ? "    ],\n" : "    ]\n";
  }
  out += "  ],\n  \"builtIn\": " + root["builtIn"].dump() + ",\n  \"images\": " + root["images"].dump() +
         ",\n  \"font\": " + root["font"].dump() + "\n}\n";
  return out;
}

// Lists each path once, in the order of first use: menu rows, built-in pieces, images, font. Two
// rows sharing one article give a single entry.
std::vector<std::string> ContentPaths(const Manifest& manifest) {
  std::vector<std::string> paths;
  auto add = [&](const std::string& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  };
  for (const ManifestPage& page : manifest.pages) {
    for (const ManifestRow& row : page) {
      // Rows without content have an empty path, which must not get into the list.
      if (!row.content.empty()) add(row.content);
      for (const std::string& picture : row.pictures) add(picture);
    }
  }
  const BuiltInSources& b = manifest.builtIn;
  for (const std::string* path :
       {&b.title, &b.module1, &b.module2, &b.splash, &b.info, &b.musicMenu, &b.exit, &b.background}) {
    add(*path);
  }
  add(manifest.images.buttons);
  add(manifest.images.arrowPointer);
  add(manifest.images.diskPointer);
  add(manifest.font);
  return paths;
}

}  // namespace vk::issue
