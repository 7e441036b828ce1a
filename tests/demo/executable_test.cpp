// The built "VK#04.EXE" as the issue tool lists it: every piece of the issue
// is there and unpacks to what was built; and the issue builds quietly, from
// its sources and from what unpack gives back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Output {
  int status = -1;
  std::string text;  // standard output and standard error
};

Output RunShell(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  Output output;
  char buffer[4096];
  size_t n;
  while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.text.append(buffer, n);
  if (pipe != nullptr) output.status = pclose(pipe);
  return output;
}

std::string RunList() {
  return RunShell(std::string("'") + VK_ISSUE_TOOL + "' list --json '" + VK_DEMO_FOLDER + "/VK#04.EXE'").text;
}

// The one article that ends early on purpose says so in the manifest.
TEST(DemoExecutable, TheIssueBuildsWithoutAWarning) {
  const fs::path out = fs::temp_directory_path() / ("vk-demo-build-" + std::to_string(getpid()));
  const Output build =
      RunShell(std::string("'") + VK_ISSUE_TOOL + "' build --manifest '" + VK_DEMO_ISSUE_DIR +
               "/manifest.json' --search '" + VK_DEMO_ISSUE_DIR + "' --search '" + VK_DEMO_ART_DIR +
               "' --search '" + VK_DEMO_MUSIC_CONTENT + "' --out '" + out.string() + "'");
  fs::remove_all(out);
  EXPECT_EQ(build.status, 0) << build.text;
  EXPECT_EQ(build.text.find("warning"), std::string::npos) << build.text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a maker starts from: the issue unpacked, built again unchanged. The
// censored article's early end must survive the trip, else it warns.
TEST(DemoExecutable, UnpackedItBuildsTheSameIssueWithoutAWarning) {
  const fs::path work = fs::temp_directory_path() / ("vk-demo-unpack-" + std::to_string(getpid()));
  const std::string tool = std::string("'") + VK_ISSUE_TOOL + "'";
  const std::string demo = std::string(VK_DEMO_FOLDER) + "/VK#04.EXE";
  const Output unpack = RunShell(tool + " unpack '" + demo + "' '" + (work / "src").string() + "'");
  ASSERT_EQ(unpack.status, 0) << unpack.text;
  const Output build = RunShell(tool + " build --manifest '" + (work / "src/manifest.json").string() +
                                "' --search '" + (work / "src").string() + "' --out '" +
                                (work / "out").string() + "' --program '" + demo + "'");
  const std::string rebuilt = ReadFile(work / "out/VK#04.EXE");
  fs::remove_all(work);
  EXPECT_EQ(build.status, 0) << build.text;
  EXPECT_EQ(build.text.find("warning"), std::string::npos) << build.text;
  EXPECT_TRUE(rebuilt == ReadFile(demo)) << "the rebuilt issue differs";
}

TEST(DemoExecutable, ListsEveryPieceOfTheIssue) {
  const auto listing = nlohmann::json::parse(RunList());
  std::map<std::string, int> kinds;
  for (const auto& piece : listing.at("pieces")) ++kinds[piece.at("kind").get<std::string>()];
  EXPECT_EQ(listing.at("pieces").size(), 57u + 15 + 7 + 7 + 1);
  const std::map<std::string, int> expected = {
      {"article", 57},       {"inline-picture", 15}, {"picture", 7},
      {"title-picture", 1},  {"module1", 1},         {"module2", 1},
      {"splash-picture", 1}, {"info-picture", 1},    {"music-menu-picture", 1},
      {"exit-picture", 1},   {"background", 1},
  };
  EXPECT_EQ(kinds, expected);
}

}  // namespace
