// The demo issue's articles through Hunspell, as a reader sees them: every
// word is Hungarian, English (the English section, and the English names the
// glossary gives beside the Hungarian ones) or one of the magazine's own
// terms in spelling_terms.txt beside this test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/file_bytes.h"
#include "vkissue/lib/charset.h"
#include "vkissue/lib/manifest.h"

namespace {

namespace fs = std::filesystem;
using vk::test::ReadText;

struct Line {
  std::string place;  // file:line
  std::string text;
};

// Numbers, hex values, effect codes, file names, paths and options are not
// words: a digit, a dot inside, or a character no word has.
bool IsWordLike(const std::string& token) {
  if (token.starts_with("--")) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        std::string_view("#/\\_=<>@{}[]|").find(c) != std::string::npos) {
      return false;
    }
    if (c == '.' && i + 1 < token.size() && std::isalpha(static_cast<unsigned char>(token[i + 1])))
      return false;
  }
  return true;
}

std::string WordsOnly(const std::string& text) {
  std::istringstream in(text);
  std::string token, words;
  while (in >> token) {
    if (IsWordLike(token)) words += token + ' ';
  }
  return words;
}

// The text the viewer shows, and what a saved article shows past its end
// bytes: colour bytes and picture escapes take no place.
std::vector<std::string> ShownLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    if (b == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A) {
      lines.emplace_back();
      ++i;
    } else if (b == 0xE1) {
      lines.back() += ' ';
      ++i;  // the picture's letter
    } else if (b == 0x01 || b == 0x02) {
      continue;
    } else if (const auto c = vk::issue::CharacterOf(b); c && b != 0xFF) {
      vk::platform::AppendUtf8(lines.back(), *c);
    } else {
      lines.back() += ' ';
    }
  }
  return lines;
}

std::vector<Line> ArticleLines() {
  const fs::path issue(VK_DEMO_ISSUE_DIR);
  const vk::issue::Manifest manifest =
      vk::issue::ParseManifest(ReadText(issue / "manifest.json"), "manifest.json");
  std::vector<Line> lines;
  for (const auto& page : manifest.pages) {
    for (const vk::issue::ManifestRow& row : page) {
      if (row.kind != vk::issue::RowKind::kArticle) continue;
      lines.push_back({"manifest.json: " + row.content + "'s title", WordsOnly(row.title)});
      const auto bytes =
          vk::issue::EncodeMarkup(ReadText(issue / row.content), row.content, vk::issue::TextShape::kLines);
      const std::vector<std::string> shown = ShownLines(bytes);
      for (size_t k = 0; k < shown.size(); ++k) {
        lines.push_back({row.content + ":" + std::to_string(k + 1), WordsOnly(shown[k])});
      }
    }
  }
  return lines;
}

class Spelling : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_);
    // The terms file has comments; Hunspell's personal dictionary has none.
    std::ifstream terms(VK_SPELLING_TERMS);
    std::ofstream dictionary(work_ / "terms.dic");
    std::string line;
    while (std::getline(terms, line)) {
      if (!line.empty() && line[0] != '#') dictionary << line << '\n';
    }
  }
  void TearDown() override { fs::remove_all(work_); }

  // The lines of `input` in which Hunspell with `dictionary` finds a word it
  // does not know, or with `-l` the words themselves.
  std::vector<std::string> Unknown(const std::string& dictionary, const std::string& input,
                                   const char* mode) {
    const fs::path in = work_ / "in.txt", out = work_ / "out.txt", err = work_ / "err.txt";
    std::ofstream(in) << input;
    const std::string command = std::string("'") + VK_HUNSPELL + "' -i UTF-8 -d " + dictionary + " -p '" +
                                (work_ / "terms.dic").string() + "' " + mode + " <'" + in.string() + "' >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << ": " << ReadText(err);
    std::vector<std::string> found;
    std::ifstream result(out);
    for (std::string line; std::getline(result, line);) found.push_back(line);
    return found;
  }

  // "place: word" for each word neither dictionary knows, at its first line.
  std::vector<std::string> Misspelt(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.text + '\n';
    std::string notHungarian;
    for (const std::string& word : Unknown("hu_HU", text, "-l")) notHungarian += word + '\n';
    const std::vector<std::string> unknown = Unknown("en_GB", notHungarian, "-L");
    std::set<std::string> words;
    for (std::string word : unknown) {
      while (word.ends_with('.')) word.pop_back();  // Hunspell keeps an abbreviation's dot
      words.insert(word);
    }
    std::vector<std::string> found;
    for (const std::string& word : words) {
      const auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
        return line.text.find(word) != std::string::npos;
      });
      found.push_back((at != lines.end() ? at->place : "?") + ": " + word);
    }
    return found;
  }

  fs::path work_ = fs::temp_directory_path() / ("vk-spelling-" + std::to_string(getpid()));
};

TEST_F(Spelling, FindsTheMisspeltWordAndPassesCodesNamesAndBothLanguages) {
  const std::vector<uint8_t> bytes = vk::issue::EncodeMarkup(
      "{h}Kezelési útmutató{/h} {pic:A}\n"
      "A VK#04.EXE a C-3 01 C20 hangot a 3C8h porton, a --search után kéri.\n"
      "The glossary gives the English name: disk operating system.\n"
      "Ez a mondat egy hibás szót tartalmaaz.{FF}{FF} rejtett szöveg\n",
      "a.txt", vk::issue::TextShape::kLines);
  std::vector<Line> lines;
  for (const std::string& shown : ShownLines(bytes)) {
    lines.push_back({"a.txt:" + std::to_string(lines.size() + 1), WordsOnly(shown)});
  }
  EXPECT_EQ(Misspelt(lines), std::vector<std::string>{"a.txt:4: tartalmaaz"});
}

TEST_F(Spelling, EveryWordOfTheArticlesIsHungarianEnglishOrATermOfOurs) {
  const std::vector<Line> lines = ArticleLines();
  ASSERT_GT(lines.size(), 1000u);
  for (const std::string& word : Misspelt(lines)) ADD_FAILURE() << word;
}

}  // namespace
