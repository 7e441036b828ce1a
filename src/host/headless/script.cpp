#include "host/headless/script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <span>
#include <sstream>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == i) break;
    if (line[i] == '#') break;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// A word of the script as an error shows it: in quotes, with every byte
// outside printable ASCII (and the quote and backslash) as \xNN, so no
// control byte reaches the terminal.
std::string Quoted(std::string_view word) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "'";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '\'' || c == '\\') {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool ParseNumber(std::string_view word, uint32_t& value) {
  const char* end = word.data() + word.size();
  auto [ptr, error] = std::from_chars(word.data(), end, value);
  return error == std::errc{} && ptr == end;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

class LineParser {
 public:
  LineParser(std::string_view source, int line, Script& out) : source_(source), line_(line), out_(out) {}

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
      if (args.size() == 3) AddMove(args[1], args[2]);
      Add({.op = ScriptOp::Press, .button = button});
      Add({.op = ScriptOp::Wait, .retraces = 1});
      Add({.op = ScriptOp::Release, .button = button});
    } else if (command == "key") {
      if (args.size() != 1) Fail("key takes one key name");
      const auto key = KeystrokeNamed(args[0]);
      if (!key) Fail("unknown key " + Quoted(args[0]));
      Add({.op = ScriptOp::Key, .key = *key});
    } else if (command == "type") {
      AddTyping(TextAfterCommand(text));
    } else if (command == "wait") {
      uint32_t retraces = 0;
      if (args.size() != 1 || !ParseNumber(args[0], retraces)) Fail("wait takes a number of retraces");
      Add({.op = ScriptOp::Wait, .retraces = retraces});
    } else if (command == "snapshot") {
      if (args.size() != 1 || !IsPlainName(args[0])) {
        Fail("snapshot takes a name of letters, digits, '-', '_' and '.'");
      }
      Add({.op = ScriptOp::Snapshot, .name = std::string(args[0])});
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

  void Add(ScriptStep step) {
    step.line = line_;
    out_.push_back(std::move(step));
  }

  uint8_t Button(std::string_view word) const {
    if (word == "left") return 1;
    if (word == "right") return 2;
    Fail("unknown mouse button " + Quoted(word) + " (left or right)");
  }

  void AddMove(std::string_view xWord, std::string_view yWord) {
    uint32_t x = 0;
    uint32_t y = 0;
    if (!ParseNumber(xWord, x) || !ParseNumber(yWord, y) || x >= kScreenWidth || y >= kScreenHeight) {
      Fail("a position is X 0..639 and Y 0..479");
    }
    Add({.op = ScriptOp::Move, .x = static_cast<int>(x), .y = static_cast<int>(y)});
  }

  // `type` keeps its text as written: blanks and # included.
  static std::string_view TextAfterCommand(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    i += 4;                    // "type"
    if (i < text.size()) ++i;  // the one blank that separates the text
    return text.substr(std::min(i, text.size()));
  }

  void AddTyping(std::string_view text) {
    if (text.empty()) Fail("type takes the text to type");
    for (size_t i = 0; i < text.size(); ++i) {
      const auto key = KeystrokeFor(text[i]);
      if (!key) Fail("cannot type character " + std::to_string(static_cast<unsigned char>(text[i])));
      if (i > 0) Add({.op = ScriptOp::Wait, .retraces = 1});
      Add({.op = ScriptOp::Key, .key = *key});
    }
  }

  std::string_view source_;
  int line_;
  Script& out_;
};

}  // namespace

Script ParseScript(std::string_view text, std::string_view source) {
  Script script;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    LineParser(source, line, script).Parse(current);
  }
  return script;
}

Script LoadScript(const std::filesystem::path& file) {
  std::error_code error;
  std::ifstream in(file, std::ios::binary);
  if (!in || std::filesystem::is_directory(file, error))
    throw HostError("cannot read the script " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw HostError("cannot read the script " + file.string());
  return ParseScript(text.str(), file.string());
}

bool TakesSnapshots(const Script& script) {
  return std::any_of(script.begin(), script.end(),
                     [](const ScriptStep& step) { return step.op == ScriptOp::Snapshot; });
}

}  // namespace vk::host
