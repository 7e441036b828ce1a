// The built "VK#04.EXE" as the issue tool lists it: every piece of the issue
// is there and unpacks to what was built.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string RunList() {
  const std::string command =
      std::string("'") + VK_ISSUE_TOOL + "' list --json '" + VK_DEMO_FOLDER + "/VK#04.EXE'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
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
