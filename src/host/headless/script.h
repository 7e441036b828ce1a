#pragma once
// The headless host's script: input and waits, one command a line.
//
//   # a comment (a line, or the rest of a line after a word starting with #)
//   move X Y             pointer to (X, Y) of the 640 x 480 pixels
//   down left|right      press a mouse button
//   up left|right        release it
//   click left|right [X Y]   (move,) press, one retrace, release
//   key NAME             one key: enter esc up down left right space tab
//                        backspace home end pgup pgdn insert delete f1..f12
//                        a..z 0..9 minus equals lbracket rbracket semicolon
//                        quote backquote backslash comma period slash, each
//                        optionally after shift+, ctrl+ or alt+
//   type TEXT            the rest of the line as key presses, one a retrace
//   wait N               until N retraces of the current mode have begun
//   snapshot NAME        DIR/NAME.png (the frame) and DIR/NAME.txt (the
//                        text screen); NAME of letters, digits, - _ .
//   quit                 as closing the window
//
// The end of the script is a quit too. The whole script is parsed before
// the run, so a bad line stops it before anything happens.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/bios_keys.h"

namespace vk::host {

enum class ScriptOp : uint8_t { Move, Press, Release, Key, Type, Wait, Snapshot, Quit };

// One step, a few bytes; `click` becomes several. A `type` line is one step
// whose text stays in the script's own; so is a snapshot's name.
struct ScriptStep {
  ScriptOp op = ScriptOp::Quit;
  uint8_t button = 0;  // Press, Release: 1 left, 2 right
  Keystroke key{};     // Key
  uint32_t line = 0;
  uint16_t x = 0;         // Move
  uint16_t y = 0;         // Move
  uint32_t retraces = 0;  // Wait
  uint32_t textAt = 0;    // Type, Snapshot: where the text or name lies in Script::text
  uint32_t textBytes = 0;
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

struct Script {
  std::string text;  // the script as read
  std::vector<ScriptStep> steps;

  // The text a Type step types, or a Snapshot step's name.
  [[nodiscard]] std::string_view TextOf(const ScriptStep& step) const {
    return std::string_view(text).substr(step.textAt, step.textBytes);
  }
};

// Throws HostError "SOURCE:LINE: what is wrong".
Script ParseScript(std::string text, std::string_view source);
// Reads and parses a script file; throws HostError.
Script LoadScript(const std::filesystem::path& file);

[[nodiscard]] bool TakesSnapshots(const Script& script);

}  // namespace vk::host
