/*
 * Checks how script text becomes a flat list of steps, and how errors name the source and line
 * they come from. ParseScript turns the text into steps of a fixed small size. Steps that carry
 * text hold an offset and a length into the text kept by the Script, so TextOf must be asked of
 * the script the step belongs to. LoadScript does the same from a file, and both report trouble by
 * throwing HostError.
 */
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

// Gives the error's message, or an empty string when the text parses, so a bad line that is
// wrongly accepted shows up as a mismatch with the expected message.
std::string ParseError(std::string_view text) {
  try {
    ParseScript(std::string(text), "t.vks");
  } catch (const HostError& e) {
    return e.what();
  }
  return "";
}

ScriptStep Step(ScriptOp op, uint32_t line) {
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
  const std::vector<ScriptStep> expected{
      {.op = ScriptOp::Move, .line = 3, .x = 639, .y = 479},
      {.op = ScriptOp::Press, .button = 1, .line = 4},
      {.op = ScriptOp::Release, .button = 2, .line = 5},
      {.op = ScriptOp::Key, .key = {0x1E, 'A'}, .line = 6},
      {.op = ScriptOp::Wait, .line = 7, .retraces = 207},
      {.op = ScriptOp::Snapshot, .line = 8, .textAt = 95, .textBytes = 13},
      Step(ScriptOp::Quit, 9),
  };
  EXPECT_EQ(script.steps, expected);
  EXPECT_EQ(script.TextOf(script.steps[5]), "menu-1.page_0");
}

// The one retrace between press and release keeps the button down long enough to be seen by a
// guest that looks once a frame. All four steps carry the line of the click, and without a
// position the Move is left out, which leaves three.
TEST(Script, ClickIsPressAFrameAndRelease) {
  EXPECT_EQ(ParseScript("click right 10 20", "t").steps,
            (std::vector<ScriptStep>{{.op = ScriptOp::Move, .line = 1, .x = 10, .y = 20},
                                     {.op = ScriptOp::Press, .button = 2, .line = 1},
                                     {.op = ScriptOp::Wait, .line = 1, .retraces = 1},
                                     {.op = ScriptOp::Release, .button = 2, .line = 1}}));
  EXPECT_EQ(ParseScript("click left", "t").steps.size(), 3u);
}

TEST(Script, TypeKeepsItsTextAsOneStep) {
  const Script script = ParseScript("wait 1\ntype a #B\ntype  x", "t");
  ASSERT_EQ(script.steps.size(), 3u);
  EXPECT_EQ(script.steps[1].op, ScriptOp::Type);
  // After type a # belongs to the text, whereas after other commands it starts a comment.
  EXPECT_EQ(script.TextOf(script.steps[1]), "a #B");
  EXPECT_EQ(script.TextOf(script.steps[2]), " x");  // one blank separates the text
}

// A long script costs a few bytes a step, not a string a key.
TEST(Script, HoldsALongTypedTextOnceAndAStepInAFewBytes) {
  static_assert(sizeof(ScriptStep) <= 24);
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "type " + std::string(200, 'k') + "\nwait 1\n";
  const Script script = ParseScript(text, "t");
  EXPECT_EQ(script.steps.size(), 2000u);
  // Growing by doubling would end at a capacity of 2048. The bound of 2001 asks for the room to be
  // set aside from the number of lines.
  EXPECT_LE(script.steps.capacity(), 2001u);
  // The kept text is as long as the source, so 1000 typed lines add no copies of their own.
  EXPECT_EQ(script.text.size(), text.size());
}

TEST(Script, BadLinesNameTheirLine) {
  // Words quoted in a message have control bytes, bytes above ASCII, quotes and backslashes
  // written as \xNN, so a script cannot send escape sequences to the terminal. An overlong word is
  // cut, with dots after the closing quote. Characters are counted as bytes: the first byte of a
  // two-byte UTF-8 letter, C3, is reported as 195.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"jump 1", "t.vks:1: unknown command 'jump'"},
      {"\x1B[2Jjump\x7F\xC3\xA9'\\ 1", "t.vks:1: unknown command '\\x1B[2Jjump\\x7F\\xC3\\xA9\\x27\\x5C'"},
      {"key \x07", "t.vks:1: unknown key '\\x07'"},
      {"jumpjumpjumpjumpjumpjumpjumpjumpjumpjumpjump",
       "t.vks:1: unknown command 'jumpjumpjumpjumpjumpjumpjumpjumpjumpjump'..."},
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
  // On POSIX systems a folder can often be opened like a file and fails only when read, so the
  // read has to be checked as well as the opening.
  EXPECT_THROW(LoadScript(std::filesystem::temp_directory_path()), HostError);
}

TEST(Script, LoadReadsTheWholeFile) {
  const auto file = std::filesystem::temp_directory_path() / "vk-long-script.vks";
  std::string text;
  for (int i = 0; i < 20'000; ++i) text += "wait " + std::to_string(i) + "\n";
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // it is loaded.
  std::ofstream(file, std::ios::binary) << text;
  const Script script = LoadScript(file);
  // Removed before the checks, so a failed one leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_EQ(script.steps.size(), 20'000u);
  // The text is about 209 kB, and the value of the last step shows that its end was not cut off.
  EXPECT_EQ(script.steps.back().retraces, 19'999u);
}

TEST(Script, KnowsWhetherItTakesSnapshots) {
  EXPECT_FALSE(TakesSnapshots(ParseScript("wait 1\nquit", "t")));
  EXPECT_TRUE(TakesSnapshots(ParseScript("wait 1\nsnapshot a", "t")));
}

}  // namespace
}  // namespace vk::host
