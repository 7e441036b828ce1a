#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

std::string ParseError(std::string_view text) {
  try {
    ParseScript(text, "t.vks");
  } catch (const HostError& e) {
    return e.what();
  }
  return "";
}

ScriptStep Step(ScriptOp op, int line) {
  return {.op = op, .line = line};
}

TEST(Script, ParsesEveryCommand) {
  const Script script = ParseScript(
      "# a run\n"
      "\n"
      "move 639 479\n"
      "down left   # trailing comment\n"
      "up right\r\n"
      "  key shift+a\n"
      "wait 207\n"
      "snapshot menu-1.page_0\n"
      "quit\n",
      "t.vks");
  Script expected{
      {.op = ScriptOp::Move, .line = 3, .x = 639, .y = 479},
      {.op = ScriptOp::Press, .line = 4, .button = 1},
      {.op = ScriptOp::Release, .line = 5, .button = 2},
      {.op = ScriptOp::Key, .line = 6, .key = {0x1E, 'A'}},
      {.op = ScriptOp::Wait, .line = 7, .retraces = 207},
      {.op = ScriptOp::Snapshot, .line = 8, .name = "menu-1.page_0"},
      Step(ScriptOp::Quit, 9),
  };
  EXPECT_EQ(script, expected);
}

TEST(Script, ClickIsPressAFrameAndRelease) {
  EXPECT_EQ(ParseScript("click right 10 20", "t"),
            (Script{{.op = ScriptOp::Move, .line = 1, .x = 10, .y = 20},
                    {.op = ScriptOp::Press, .line = 1, .button = 2},
                    {.op = ScriptOp::Wait, .line = 1, .retraces = 1},
                    {.op = ScriptOp::Release, .line = 1, .button = 2}}));
  EXPECT_EQ(ParseScript("click left", "t").size(), 3u);
}

TEST(Script, TypeKeepsItsTextAndSpacesTheKeys) {
  const Script script = ParseScript("type a #B", "t");
  ASSERT_EQ(script.size(), 7u);
  EXPECT_EQ(script[0].key, (Keystroke{0x1E, 'a'}));
  EXPECT_EQ(script[1], (ScriptStep{.op = ScriptOp::Wait, .line = 1, .retraces = 1}));
  EXPECT_EQ(script[2].key, (Keystroke{0x39, ' '}));
  EXPECT_EQ(script[4].key, (Keystroke{0x04, '#'}));
  EXPECT_EQ(script[6].key, (Keystroke{0x30, 'B'}));
}

TEST(Script, BadLinesNameTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"jump 1", "t.vks:1: unknown command 'jump'"},
      {"\x1B[2Jjump\x7F\xC3\xA9'\\ 1", "t.vks:1: unknown command '\\x1B[2Jjump\\x7F\\xC3\\xA9\\x27\\x5C'"},
      {"key \x07", "t.vks:1: unknown key '\\x07'"},
      {"down \x1B", "t.vks:1: unknown mouse button '\\x1B' (left or right)"},
      {"wait 1\n\nmove 640 0", "t.vks:3: a position is X 0..639 and Y 0..479"},
      {"move 1", "t.vks:1: move takes X Y"},
      {"move -1 5", "t.vks:1: a position is X 0..639 and Y 0..479"},
      {"move 1x 5", "t.vks:1: a position is X 0..639 and Y 0..479"},
      {"down middle", "t.vks:1: unknown mouse button 'middle' (left or right)"},
      {"up", "t.vks:1: up takes left or right"},
      {"click left 5", "t.vks:1: click takes left or right, then optionally X Y"},
      {"key return", "t.vks:1: unknown key 'return'"},
      {"key", "t.vks:1: key takes one key name"},
      {"type", "t.vks:1: type takes the text to type"},
      {"type \xC3\xA9", "t.vks:1: cannot type character 195"},
      {"wait", "t.vks:1: wait takes a number of retraces"},
      {"wait 99999999999", "t.vks:1: wait takes a number of retraces"},
      {"wait 2.5", "t.vks:1: wait takes a number of retraces"},
      {"snapshot ../x", "t.vks:1: snapshot takes a name of letters, digits, '-', '_' and '.'"},
      {"snapshot .hidden", "t.vks:1: snapshot takes a name of letters, digits, '-', '_' and '.'"},
      {"snapshot a b", "t.vks:1: snapshot takes a name of letters, digits, '-', '_' and '.'"},
      {"quit now", "t.vks:1: quit takes nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST(Script, LoadNamesAFileItCannotRead) {
  const auto missing = std::filesystem::temp_directory_path() / "vk-no-such-script.vks";
  std::filesystem::remove(missing);
  EXPECT_THROW(LoadScript(missing), HostError);
  EXPECT_THROW(LoadScript(std::filesystem::temp_directory_path()), HostError);
}

TEST(Script, KnowsWhetherItTakesSnapshots) {
  EXPECT_FALSE(TakesSnapshots(ParseScript("wait 1\nquit", "t")));
  EXPECT_TRUE(TakesSnapshots(ParseScript("wait 1\nsnapshot a", "t")));
}

}  // namespace
}  // namespace vk::host
