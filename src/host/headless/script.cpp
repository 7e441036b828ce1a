/*
 * Turns script text into a flat list of steps before the run begins. LoadScript reads a file whole
 * and hands it to ParseScript, which moves the text into the Script, cuts it into lines and gives
 * each one to a LineParser that appends its steps. Steps refer to typed text and snapshot names by
 * offset into that stored text, so the text must not change once parsing has begun. The first bad
 * line ends the parse with a HostError that names the source and the line.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <new>
#include <span>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

// Exclusive bounds for a position. The message in AddMove spells out 639 and 479, so it has to
// change with these.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The words are views into `line`, not copies. A # starts a comment only at the start of a word:
// `wait 3 # x` gives two words, while `a#b` stays one.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    // Only blanks were left, so i is line.size() and line[i] below would read past the end.
    if (end == i) break;
    if (line[i] == '#') break;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// A word of the script as an error shows it: in quotes, with every byte
// outside printable ASCII (and the quote and backslash) as \xNN, so no
// control byte reaches the terminal, and cut short after 40 bytes.
std::string Quoted(std::string_view word) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr size_t kShownBytes = 40;
  std::string out = "'";
  for (const char c : word.substr(0, kShownBytes)) {
    // char may be signed; as unsigned, a byte of 0x80 or more keeps both shifts below within kHex.
    // 0x1B gives kHex[1] and kHex[11], shown as \x1B.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '\'' || c == '\\') {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out + (word.size() > kShownBytes ? "'..." : "'");
}

// from_chars stops at the first character that is no digit, so ptr must reach the end: "12x"
// fails. An empty word, a minus sign and a value beyond 32 bits fail too.
bool ParseNumber(std::string_view word, uint32_t& value) {
  const char* end = word.data() + word.size();
  auto [ptr, error] = std::from_chars(word.data(), end, value);
  return error == std::errc{} && ptr == end;
}

// With no separators and no leading dot, a name cannot be ".." or hold a path, so it names a file
// directly in the snapshot folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

// Parses one line and appends its steps to `out`. The text given to Parse must be a view into
// out.text, because At finds offsets by subtracting pointers.
class LineParser {
 public:
  LineParser(std::string_view source, uint32_t line, Script& out) : source_(source), line_(line), out_(out) {}

  void Parse(std::string_view text) {
    const auto words = Words(text);
    if (words.empty()) return;
    const std::string_view command = words[0];
    const std::span<const std::string_view> args(words.begin() + 1, words.end());
    if (command == "move") {
      if (args.size() != 2) Fail("move takes X Y");
      AddMove(args[0], args[1]);
    } else if (command == "down" || command == "up") {
      if (args.size() != 1) Fail(std::string(command) + " takes left or right");
      Add({.op = command == "down" ? ScriptOp::Press : ScriptOp::Release, .button = Button(args[0])});
    } else if (command == "click") {
      if (args.size() != 1 && args.size() != 3) Fail("click takes left or right, then optionally X Y");
      const uint8_t button = Button(args[0]);
      // `click left 10 20` becomes four steps: Move to 10,20, Press, Wait 1, Release. The move
      // comes first so that the press lands at the new position.
      if (args.size() == 3) AddMove(args[1], args[2]);
      Add({.op = ScriptOp::Press, .button = button});
      // Without this wait nothing in the script would separate the press from the release.
      Add({.op = ScriptOp::Wait, .retraces = 1});
      Add({.op = ScriptOp::Release, .button = button});
    } else if (command == "key") {
      if (args.size() != 1) Fail("key takes one key name");
      const auto key = KeystrokeNamed(args[0]);
      if (!key) Fail("unknown key " + Quoted(args[0]));
      Add({.op = ScriptOp::Key, .key = *key});
    } else if (command == "type") {
      // Takes the raw line rather than args, since Words drops the blanks and stops at a #.
      AddTyping(TextAfterCommand(text));
    } else if (command == "wait") {
      uint32_t retraces = 0;
      if (args.size() != 1 || !ParseNumber(args[0], retraces)) Fail("wait takes a number of retraces");
      Add({.op = ScriptOp::Wait, .retraces = retraces});
    } else if (command == "snapshot") {
      if (args.size() != 1 || !IsPlainName(args[0])) {
        Fail("snapshot takes a name of letters, digits, '-', '_' and '.'");
      }
      Add({.op = ScriptOp::Snapshot,
           .textAt = At(args[0]),
           .textBytes = static_cast<uint32_t>(args[0].size())});
    } else if (command == "quit") {
      if (!args.empty()) Fail("quit takes nothing");
      Add({.op = ScriptOp::Quit});
    } else {
      Fail("unknown command " + Quoted(command));
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw HostError(std::string(source_) + ":" + std::to_string(line_) + ": " + what);
  }

  // Stamps the step with its line, so that each step of a `click` carries the line it came from.
  void Add(ScriptStep step) {
    step.line = line_;
    out_.steps.push_back(step);
  }

  uint8_t Button(std::string_view word) const {
    if (word == "left") return 1;
    if (word == "right") return 2;
    Fail("unknown mouse button " + Quoted(word) + " (left or right)");
  }

  void AddMove(std::string_view xWord, std::string_view yWord) {
    uint32_t x = 0;
    uint32_t y = 0;
    // Checked before the casts below, so both values fit 16 bits. A negative number already fails
    // in ParseNumber.
    if (!ParseNumber(xWord, x) || !ParseNumber(yWord, y) || x >= kScreenWidth || y >= kScreenHeight) {
      Fail("a position is X 0..639 and Y 0..479");
    }
    Add({.op = ScriptOp::Move, .x = static_cast<uint16_t>(x), .y = static_cast<uint16_t>(y)});
  }

  // Where a piece of the line lies in the script's text.
  uint32_t At(std::string_view piece) const { return static_cast<uint32_t>(piece.data() - out_.text.data()); }

  // `type` keeps its text as written: blanks and # included.
  static std::string_view TextAfterCommand(std::string_view text) {
    // Parse calls this only when the first word is exactly `type`, so the four characters skipped
    // are there. In "  type  a #b" i goes 2, 6, 7 and the text is " a #b": the second blank
    // belongs to it. A bare `type` gives empty text, which AddTyping refuses.
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    i += 4;                    // "type"
    if (i < text.size()) ++i;  // the one blank that separates the text
    return text.substr(std::min(i, text.size()));
  }

  void AddTyping(std::string_view text) {
    if (text.empty()) Fail("type takes the text to type");
    // Every character is checked now, so one without a keystroke stops the script here and not
    // halfway through the run. The message gives its number, as it may not be printable.
    for (const char c : text) {
      if (!KeystrokeFor(c)) Fail("cannot type character " + std::to_string(static_cast<unsigned char>(c)));
    }
    Add({.op = ScriptOp::Type, .textAt = At(text), .textBytes = static_cast<uint32_t>(text.size())});
  }

  std::string_view source_;
  uint32_t line_;
  Script& out_;
};

}  // namespace

Script ParseScript(std::string text, std::string_view source) {
  // textAt and textBytes are 32 bits wide, so a longer text could not be addressed.
  if (text.size() > UINT32_MAX) throw HostError(std::string(source) + ": too long for a script");
  Script script;
  // Moved in before any line is parsed, because offsets are measured from this string. They stay
  // right when the Script is moved later, where pointers into a short string would not.
  script.text = std::move(text);
  // Most lines are one step: room for them at once, not twice that by growing.
  script.steps.reserve(static_cast<size_t>(std::count(script.text.begin(), script.text.end(), '\n')) + 1);
  std::string_view rest = script.text;
  uint32_t line = 0;
  while (!rest.empty()) {
    // Empty and comment lines count too, so the numbers match an editor's. A newline at the very
    // end starts no further line: "a\nb\n" has two.
    ++line;
    const size_t end = rest.find('\n');
    std::string_view current = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // IsBlank does not take '\r' for a blank, so in a file with CRLF endings it would stick to the
    // last word or be typed.
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    LineParser(source, line, script).Parse(current);
  }
  return script;
}

Script LoadScript(const std::filesystem::path& file) {
  std::error_code error;
  std::ifstream in(file, std::ios::binary);
  // On some systems a folder opens like a file and fails only when read, hence the separate test.
  if (!in || std::filesystem::is_directory(file, error))
    throw HostError("cannot read the script " + file.string());
  std::string text;
  try {
    // Read to the size the file has, so the text is held once, not grown.
    if (const auto bytes = std::filesystem::file_size(file, error); !error) text.reserve(bytes);
    std::array<char, 65536> chunk{};
    // The last read usually falls short and fails, yet leaves bytes to keep. Of 70000 bytes the
    // first read takes 65536, the second fails with 4464 that are still appended, and the third
    // gets none and ends the loop.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
      text.append(chunk.data(), static_cast<size_t>(in.gcount()));
    }
    // Reaching the end of the file does not set bad(), so this tells a real read error from a
    // normal end.
    if (in.bad()) throw HostError("cannot read the script " + file.string());
    return ParseScript(std::move(text), file.string());
  } catch (const std::bad_alloc&) {
    // Covers the parse as well as the read, since the steps take memory too. A HostError from
    // either passes through unchanged.
    throw HostError("not enough memory to read the script " + file.string());
  }
}

bool TakesSnapshots(const Script& script) {
  return std::any_of(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& step) { return step.op == ScriptOp::Snapshot; });
}

}  // namespace vk::host
