/*
 * Makes test inputs from nothing but seeds: English-like text, code-like binary data, runs, noise,
 * and a drawn picture kept raw or packed as PCX. Each random generator starts its own sequence
 * from the seed it is given, so a sample's bytes don't depend on the samples made before it. Those
 * that work in whole pieces append until the size is reached and then cut the end to the exact
 * length. Adding, dropping or moving a single random draw changes the bytes of that sample from
 * there on.
 */
#include "corpus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vk::dcl::corpus {

namespace {

// splitmix64: the same sequence everywhere, unlike the standard distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // The state moves on by a fixed step and only the copy z is mixed, so the mixing never feeds
    // back into the sequence. The arithmetic relies on unsigned overflow wrapping.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must not be 0. Skewed takes the least of three such draws, which is the same in whatever
  // order a compiler evaluates the arguments, so the sequence doesn't depend on the compiler.
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  // Small values far more often than large ones.
  unsigned Skewed(unsigned n) { return std::min(Below(n), std::min(Below(n), Below(n))); }

 private:
  uint64_t state_;
};

// The order matters: Skewed picks the first word about 3 times in 100, but the last only when all
// three draws are 95. The words are in small letters, as the capitalising in MakeText needs.
constexpr std::array<std::string_view, 96> kWords = {
    "the",    "of",      "and",     "to",      "a",        "in",      "is",     "it",     "you",   "that",
    "he",     "was",     "for",     "on",      "are",      "with",    "as",     "his",    "they",  "be",
    "at",     "one",     "have",    "this",    "from",     "or",      "had",    "by",     "word",  "but",
    "what",   "some",    "we",      "can",     "out",      "other",   "were",   "all",    "there", "when",
    "up",     "use",     "your",    "how",     "said",     "an",      "each",   "she",    "which", "do",
    "their",  "time",    "if",      "will",    "way",      "about",   "many",   "then",   "them",  "write",
    "would",  "like",    "so",      "these",   "her",      "long",    "make",   "thing",  "see",   "him",
    "two",    "has",     "look",    "more",    "day",      "could",   "go",     "come",   "did",   "number",
    "sound",  "machine", "picture", "program", "magazine", "disk",    "memory", "screen", "music", "article",
    "reader", "graphic", "issue",   "letter",  "version",  "display",
};

std::vector<uint8_t> MakeText(uint64_t seed, size_t bytes, bool accented) {
  // Code page 437 letters of Hungarian: a-acute, e-acute, i-acute, o-acute, o-umlaut, o-double-acute,
  // u-acute, u-umlaut, u-double-acute.
  constexpr std::array<uint8_t, 9> kAccents = {0xA0, 0x82, 0xA1, 0xA2, 0x94, 0x93, 0xA3, 0x81, 0x96};
  Random random(seed);
  std::vector<uint8_t> out;
  bool sentenceStart = true;
  unsigned column = 0;
  while (out.size() < bytes) {
    std::string_view word = kWords[random.Skewed(kWords.size())];
    for (size_t i = 0; i < word.size(); ++i) {
      auto c = static_cast<uint8_t>(word[i]);
      if (i == 0 && sentenceStart) c = static_cast<uint8_t>(c - 'a' + 'A');
      // The flag is tested before the draw, so plain text uses up no random number here. About one
      // letter in nine is replaced, a capital as well as a small one.
      if (accented && random.Below(9) == 0) c = kAccents[random.Below(kAccents.size())];
      out.push_back(c);
    }
    // Counts the word and one space but no punctuation. The line is broken after the word that
    // takes the count past 70: from 66, a word of six letters gives 73 and ends the line.
    column += static_cast<unsigned>(word.size()) + 1;
    sentenceStart = false;
    // Of the 100 values, 7 give a full stop, 4 a comma, 1 an exclamation mark and 88 nothing.
    const unsigned r = random.Below(100);
    if (r < 7) {
      out.push_back('.');
      sentenceStart = true;
    } else if (r < 11) {
      out.push_back(',');
    } else if (r < 12) {
      out.push_back('!');
      sentenceStart = true;
    }
    if (column > 70) {
      out.push_back('\r');
      out.push_back('\n');
      if (random.Below(6) == 0) {
        out.push_back('\r');
        out.push_back('\n');
      }
      column = 0;
    } else {
      out.push_back(' ');
    }
  }
  // The loop ends only once the size is reached, so this never pads; the last word or line end may
  // be cut in the middle.
  out.resize(bytes);
  return out;
}

// Something like an executable: instruction-shaped byte groups with small
// immediates, tables of little-endian words, and a string table.
std::vector<uint8_t> MakeBinary(uint64_t seed, size_t bytes) {
  // Each row holds the one or two leading bytes of an instruction and, last, its whole length; a
  // second byte of 0 means there is none. {0x8B, 0x45, 0, 3} gives 8B 45 and one drawn byte,
  // {0xE8, 0, 0, 5} gives E8, one drawn byte and three zeros.
  constexpr std::array<std::array<uint8_t, 4>, 16> kOpcodes = {{
      {0x55, 0, 0, 1},
      {0x89, 0xE5, 0, 2},
      {0x8B, 0x45, 0, 3},
      {0x89, 0x45, 0, 3},
      {0xE8, 0, 0, 5},
      {0x83, 0xC4, 0, 3},
      {0x5D, 0, 0, 1},
      {0xC3, 0, 0, 1},
      {0x31, 0xC0, 0, 2},
      {0x74, 0, 0, 2},
      {0x75, 0, 0, 2},
      {0x8D, 0x45, 0, 3},
      {0x50, 0, 0, 1},
      {0xB8, 0, 0, 5},
      {0x3B, 0x45, 0, 3},
      {0x0F, 0x84, 0, 6},
  }};
  Random random(seed);
  std::vector<uint8_t> out;
  while (out.size() < bytes) {
    // Six sections in ten are instructions, three are word tables and one is strings, counted by
    // section and not by bytes.
    const unsigned section = random.Below(10);
    if (section < 6) {
      for (unsigned n = 200 + random.Below(800); n != 0; --n) {
        const auto& op = kOpcodes[random.Skewed(kOpcodes.size())];
        const unsigned fixed = op[1] == 0 ? 1 : 2;
        for (unsigned i = 0; i < fixed; ++i) out.push_back(op[i]);
        for (unsigned i = fixed; i < op[3]; ++i) {
          out.push_back(i == fixed ? static_cast<uint8_t>(random.Skewed(64) * 4) : uint8_t{0});
        }
      }
    } else if (section < 9) {
      for (unsigned n = 50 + random.Below(300); n != 0; --n) {
        // The least of three draws below 4 is 0 in 37 cases of 64, so rather more than half the
        // words are wholly random. The others stay below 5000 and have two zero bytes on top.
        const uint32_t value =
            random.Skewed(4) == 0 ? static_cast<uint32_t>(random.Next()) : random.Skewed(5000);
        for (unsigned i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
      }
    } else {
      for (unsigned n = 20 + random.Below(80); n != 0; --n) {
        // Two statements fix the order of the draws, which would be open between two arguments of
        // one call.
        const std::string_view a = kWords[random.Below(kWords.size())];
        const std::string_view b = kWords[random.Below(kWords.size())];
        out.insert(out.end(), a.begin(), a.end());
        out.push_back('_');
        out.insert(out.end(), b.begin(), b.end());
        out.push_back(0);
      }
    }
  }
  out.resize(bytes);
  return out;
}

std::vector<uint8_t> MakeNoise(uint64_t seed, size_t bytes) {
  Random random(seed);
  std::vector<uint8_t> out(bytes);
  for (uint8_t& b : out) b = static_cast<uint8_t>(random.Next());
  return out;
}

// Runs of single bytes and short patterns of every period the decoder's copy
// treats apart, with lengths around the longest match.
std::vector<uint8_t> MakeRuns(uint64_t seed, size_t bytes) {
  Random random(seed);
  std::vector<uint8_t> out;
  while (out.size() < bytes) {
    const unsigned period = 1 + random.Skewed(20);
    // A quarter of the runs may reach 1500 bytes and the others 600, both beyond the 518 bytes
    // that one match can cover.
    const unsigned length = 1 + random.Below(random.Below(4) == 0 ? 1500 : 600);
    // Must hold the longest period, 20, or i % period would run past it.
    std::array<uint8_t, 20> pattern{};
    for (uint8_t& b : pattern) b = static_cast<uint8_t>(random.Below(4) == 0 ? random.Next() : 0);
    for (unsigned i = 0; i < length; ++i) out.push_back(pattern[i % period]);
  }
  out.resize(bytes);
  return out;
}

// Keeps the low 16 bits: 639, which is 0x027F, goes out as 7F 02.
void AppendLe16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

// Draws three layers, each over the one before. Width and height must be above 0, since both serve
// as bounds for Below. The gradient takes the values 16 to 63, the shapes 64 to 225 and the patch
// 224 to 255.
std::vector<uint8_t> MakePicturePixels(unsigned seed, int width, int height) {
  Random random(seed);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  // A vertical gradient in bands, then flat shapes over it and a dithered patch.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(16 + (y * 48 / height));
    }
  }
  for (int shape = 0; shape < 24; ++shape) {
    const int cx = static_cast<int>(random.Below(static_cast<unsigned>(width)));
    const int cy = static_cast<int>(random.Below(static_cast<unsigned>(height)));
    const int r = 10 + static_cast<int>(random.Below(80));
    const auto colour = static_cast<uint8_t>(64 + random.Below(160));
    const bool disc = random.Below(2) == 0;
    // Clips the shape to the picture, as its centre may lie at an edge: cx = 5 and r = 10 cover
    // the columns 0 to 14.
    for (int y = std::max(0, cy - r); y < std::min(height, cy + r); ++y) {
      for (int x = std::max(0, cx - r); x < std::min(width, cx + r); ++x) {
        if (!disc || (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
          // Adds 0, 1 or 2 along diagonals, so neighbours in a row of a shape differ and form no
          // run.
          pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(colour + (x + y) % 3);
        }
      }
    }
  }
  for (int y = height / 3; y < height / 2; ++y) {
    for (int x = width / 4; x < width / 2; ++x) {
      pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(224 + random.Skewed(32));
    }
  }
  return pixels;
}

std::vector<uint8_t> EncodePcx(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> out = {10, 5, 1, 8};
  AppendLe16(out, 0);
  AppendLe16(out, 0);
  // The window's last column and row are inclusive: 640 x 480 is stored as 639 and 479.
  AppendLe16(out, static_cast<unsigned>(width - 1));
  AppendLe16(out, static_cast<unsigned>(height - 1));
  AppendLe16(out, 72);
  AppendLe16(out, 72);
  out.resize(out.size() + 48 + 1, 0);  // the 16-colour palette and a reserved byte
  out.push_back(1);                    // one plane
  AppendLe16(out, static_cast<unsigned>(width));
  AppendLe16(out, 1);
  out.resize(128, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width;) {
      // A run ends with its row, and at 63, the most that the six low bits of a count byte hold.
      int run = 1;
      while (x + run < width && run < 63 && row[x + run] == row[x]) ++run;
      // A byte with both top bits set would be read as a count, so even a single one needs a count
      // before it: one E1 becomes C1 E1, five 10 become C5 10, and one 10 stays as it is.
      if (run > 1 || row[x] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(row[x]);
      x += run;
    }
  }
  // Marks the palette, which a reader looks for 769 bytes before the end of the file.
  out.push_back(0x0C);
  for (unsigned i = 0; i < 256; ++i) {
    out.push_back(static_cast<uint8_t>(i));
    out.push_back(static_cast<uint8_t>(255 - i));
    out.push_back(static_cast<uint8_t>((i * 7) & 0xFF));
  }
  return out;
}

// The tiny samples and the PCX picture keep their size whatever the scale; the raw pixels grow in
// height only.
std::vector<Sample> MakeCorpus(unsigned scale) {
  std::vector<Sample> corpus;
  auto add = [&](std::string name, std::string kind, std::vector<uint8_t> bytes) {
    corpus.push_back({std::move(name), std::move(kind), std::move(bytes)});
  };
  add("empty", "tiny", {});
  add("one-byte", "tiny", {'A'});
  add("two-bytes", "tiny", {0xE1, 0xE1});
  add("three-bytes", "tiny", {'a', 'b', 'a'});
  add("text-english", "text", MakeText(1, 48000 * scale, false));
  add("text-accented", "text", MakeText(2, 24000 * scale, true));
  add("binary-code", "binary", MakeBinary(3, 64000 * scale));
  add("picture-pcx", "picture", EncodePcx(MakePicturePixels(4, 640, 480), 640, 480));
  add("pixels-raw", "pixels", MakePicturePixels(5, 320, 200 * scale));
  add("runs-mixed", "runs", MakeRuns(6, 60000 * scale));
  add("runs-zeros", "runs", std::vector<uint8_t>(100000 * scale, 0));
  add("noise", "noise", MakeNoise(7, 16384 * scale));
  return corpus;
}

// Builds the whole corpus on each call; the bytes can be moved out because that corpus is a
// temporary. An unknown name gives an empty vector, which can't be told from the sample named
// empty.
std::vector<uint8_t> SampleBytes(std::string_view name) {
  for (Sample& sample : MakeCorpus()) {
    if (sample.name == name) return std::move(sample.bytes);
  }
  return {};
}

}  // namespace vk::dcl::corpus
