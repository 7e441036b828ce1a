// vkissue build on a broken variant of the fixture issue: the message names
// the place, and the output folder stays as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "common/png_io.h"
#include "test_files.h"

namespace vk::issue {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Breakage {
  const char* name;
  std::function<void(Json& manifest, const fs::path& extra)> apply;  // `extra` is searched first
  const char* says;                                                  // the message holds this
};

const Breakage kBreakages[] = {
    {"character without a place",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "articles/olvass.txt", "Első sor\nab α\n"); },
     "articles/olvass.txt:2:4: character U+03B1"},
    {"unknown markup",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "articles/arviz.txt", "\n\n  {kep}\n"); },
     "articles/arviz.txt:3:3: unknown markup"},
    {"picture beyond the table",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "articles/masik.txt", "x {pic:D}\n"); },
     "articles/masik.txt:1:3: {pic:D} with base 2 is inline picture 5, but the issue has 3"},
    {"article longer than the viewer's 50 pages",
     [](Json&, const fs::path& extra) {
       std::string text;
       for (int i = 0; i < 1000; ++i) text += "sor\n";
       test::WriteText(extra / "articles/masik.txt", text + "még egy");
     },
     "1001 lines, more than the viewer pages through (1000)"},
    {"file entry that is no 8.3 name",
     [](Json& m, const fs::path&) { m["pages"][0][13]["title"] = "olvassel.txt"; }, "page 1, row 14: "},
    {"file entry named like the program",
     [](Json& m, const fs::path&) { m["pages"][0][13]["title"] = "VK#04.EXE"; }, "page 1, row 14: "},
    {"title too long",
     [](Json& m, const fs::path&) { m["pages"][1][4]["title"] = "Egy nagyon de nagyon hosszú cím"; },
     "page 2, row 5: title too long"},
    {"content in no search folder",
     [](Json& m, const fs::path&) { m["pages"][2][5]["content"] = "pictures/nincs.png"; },
     "page 3, row 6: \"pictures/nincs.png\" is in none of the search folders"},
    {"picture of the wrong size",
     [](Json& m, const fs::path& extra) {
       fs::create_directories(extra / "pictures");
       tools::WritePngRgba(extra / "pictures/kicsi.png", 2, 1, std::vector<uint8_t>(8, 0xFF));
       m["pages"][2][5]["content"] = "pictures/kicsi.png";
     },
     "page 3, row 6: "},
    {"one file as two kinds of content",
     [](Json& m, const fs::path&) { m["pages"][2][5]["content"] = "inline/emblem.png"; },
     "page 3, row 6: \"inline/emblem.png\" is used before as another kind of content"},
    {"module without a layout",
     [](Json&, const fs::path& extra) { test::WriteText(extra / "music/FIX2.MOD", "not a module"); },
     "builtIn.module2: music/FIX2.MOD: "},
};

TEST(BuildErrors, NameThePlaceAndLeaveTheOutputAsItWas) {
  const Json fixture = Json::parse(test::ReadText(fs::path(VK_FIXTURE_SOURCE) / "manifest.json"));
  for (const Breakage& c : kBreakages) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    const fs::path extra = folder.path() / "extra", out = folder.path() / "out";
    fs::create_directories(extra);
    Json manifest = fixture;
    c.apply(manifest, extra);
    test::WriteText(folder.path() / "manifest.json", manifest.dump(2));
    test::WriteText(out / "archive.bin", "the last good archive");

    const test::RunResult run =
        test::Run({VK_ISSUE_TOOL, "build", "--manifest", (folder.path() / "manifest.json").string(),
                   "--search", extra.string(), "--search", VK_FIXTURE_SOURCE, "--search",
                   VK_FIXTURE_GENERATED, "--out", out.string(), "--depfile", (out / "issue.d").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(test::ReadText(out / "archive.bin") == "the last good archive");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace vk::issue
