/*
 * Builds variations of one otherwise valid manifest and checks that ParseManifest accepts the
 * legal row kinds and turns each broken text into a ManifestError that says where the trouble is.
 * Each test gets its full manifest text from WithRow, and the whole-file cases then damage that
 * text by string editing. Accepted manifests go on through ManifestToJson and back through the
 * parser. The tests create no files: the names passed in are there for the error messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "vkissue/lib/manifest.h"

namespace vk::issue {
namespace {

// Everything after the page list. Its last brace closes the object that WithRow opens, so the two
// are valid JSON only together.
constexpr const char* kTail =
    R"("builtIn": {"title": "t.png", "module1": "m1.mod", "module2": "m2.mod", "splash": "s.png",
                  "info": "i.png", "musicMenu": "mm.png", "exit": "e.png", "background": "b.png"},
       "images": {"buttons": "btn.png", "arrowPointer": "a.png", "diskPointer": "d.png"},
       "font": "font.bin"})";

// A manifest of blank rows with `row` at page 2, row 17 (both from 1).
std::string WithRow(const std::string& row) {
  std::string pages;
  // Three pages of 40 rows. The indices count from 0, so p == 1 and r == 16 is the place that
  // error messages call page 2, row 17.
  for (int p = 0; p < 3; ++p) {
    pages += p ? ",[" : "[";
    for (int r = 0; r < 40; ++r)
      pages += std::string(r ? "," : "") + (p == 1 && r == 16 ? row : R"({"kind":"blank"})");
    pages += "]";
  }
  return R"({"issue": "X", /* comments are allowed */ "pages": [)" + pages + "],\n" + kTail;
}

TEST(Manifest, ParsesEveryRowKindAndRoundTripsThroughItsJson) {
  const char* rows[] = {
      R"({"kind": "rule"})",
      R"({"kind": "heading", "text": "{h}H{/h}"})",
      R"({"kind": "text", "text": "{E5}"})",
      R"({"kind": "article", "title": "T", "author": "A", "content": "a/t.txt", "pictures": ["p.png"], "pictureBase": 3, "endsEarly": true})",
      R"({"kind": "picture", "title": "P", "content": "p/p.png", "pcxLength": "short-last-block"})",
      R"({"kind": "file", "title": "F.TXT", "content": "f.txt"})",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    const Manifest manifest = ParseManifest(WithRow(row), "m.json");
    EXPECT_EQ(manifest.builtIn.background, "b.png");
    const Manifest again = ParseManifest(ManifestToJson(manifest), "again.json");
    // Comparing the JSON texts shows that the parser accepts the writer's output and loses nothing
    // of it on the way back.
    EXPECT_EQ(ManifestToJson(again), ManifestToJson(manifest));
  }
  const Manifest manifest = ParseManifest(WithRow(rows[3]), "m.json");
  const ManifestRow& article = manifest.pages[1][16];
  EXPECT_EQ(article.kind, RowKind::kArticle);
  EXPECT_EQ(article.pictures, std::vector<std::string>{"p.png"});
  EXPECT_EQ(article.pictureBase, 3);
  EXPECT_TRUE(article.endsEarly);
}

// A row of JSON that must be refused, and a piece of text that the error message must contain.
struct BrokenRow {
  const char* row;
  const char* says;
};

// 70000 is refused because two bytes hold 65535 at most. endsEarly is accepted for an article but
// unknown for a picture, so the permitted members depend on the kind.
const BrokenRow kBrokenRows[] = {
    {R"({"kind": "poem"})", "unknown kind"},
    {R"({"text": "x"})", "missing \"kind\""},
    {R"({"kind": "heading"})", "missing \"text\""},
    {R"({"kind": "article", "title": "T"})", "missing \"content\""},
    {R"({"kind": "article", "title": "T", "content": "../x.txt"})", "relative path"},
    {R"({"kind": "article", "title": "T", "content": "/etc/x"})", "relative path"},
    {R"({"kind": "article", "title": "T", "content": "x", "pictureBase": 70000})", "pictureBase"},
    {R"({"kind": "article", "title": "T", "content": "x", "pictures": "p.png"})", "pictures"},
    {R"({"kind": "article", "title": "T", "content": "x", "endsEarly": 1})", "endsEarly"},
    {R"({"kind": "picture", "title": "T", "content": "x", "endsEarly": true})", "unknown member"},
    {R"({"kind": "picture", "title": "T", "content": "x", "pcxLength": "long"})", "pcxLength"},
    {R"({"kind": "file", "title": "F.TXT", "author": "A", "content": "x"})", "no author"},
    {R"({"kind": "blank", "colour": 3})", "unknown member \"colour\""},
    {R"("blank")", "expected an object"},
};

TEST(Manifest, RowErrorsNameTheFilePageAndRow) {
  for (const BrokenRow& c : kBrokenRows) {
    SCOPED_TRACE(c.row);
    try {
      ParseManifest(WithRow(c.row), "issue/manifest.json");
      // This failure is not fatal, so the remaining rows are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const ManifestError& e) {
      const std::string message = e.what();
      // rfind from position 0 can match only at the very start, so this demands a prefix, not just
      // a mention.
      EXPECT_EQ(message.rfind("issue/manifest.json: page 2, row 17: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

TEST(Manifest, WholeFileErrorsNameTheFile) {
  std::string missingFont = WithRow(R"({"kind":"blank"})");
  // The quotes are part of the search, so "font.bin" is not hit, and they count towards the 6
  // characters replaced.
  missingFont.replace(missingFont.find(R"("font")"), 6, R"("fonts")");
  std::string shortPage = WithRow(R"({"kind":"blank"})");
  // A blank row and its comma are 17 characters; erasing the first leaves page 1 with 39 rows.
  shortPage.erase(shortPage.find(R"({"kind":"blank"},)"), 17);
  for (const std::string& json :
       {std::string("{"), std::string(R"({"issue": "X"})"), missingFont, shortPage}) {
    try {
      ParseManifest(json, "m.json");
      ADD_FAILURE() << "accepted " << json;
    } catch (const ManifestError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("m.json: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace vk::issue
