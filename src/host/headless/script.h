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

enum class ScriptOp { Move, Press, Release, Key, Wait, Snapshot, Quit };

// One step; `click` and `type` become several.
struct ScriptStep {
  ScriptOp op = ScriptOp::Quit;
  int line = 0;
  int x = 0;              // Move
  int y = 0;              // Move
  uint8_t button = 0;     // Press, Release: 1 left, 2 right
  Keystroke key{};        // Key
  uint32_t retraces = 0;  // Wait
  std::string name{};     // Snapshot
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

using Script = std::vector<ScriptStep>;

// Throws HostError "SOURCE:LINE: what is wrong".
Script ParseScript(std::string_view text, std::string_view source);
// Reads and parses a script file; throws HostError.
Script LoadScript(const std::filesystem::path& file);

[[nodiscard]] bool TakesSnapshots(const Script& script);

}  // namespace vk::host
