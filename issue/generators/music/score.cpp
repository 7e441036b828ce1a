/*
 * Translates the text notation for melodies, bar figures and drum lines into cells of a pattern.
 * Each writer splits its text into steps, turns note names or chord offsets into note numbers,
 * looks up their periods and fills one channel. The writers touch only the rows they need, so they
 * expect a freshly cleared pattern. SetSpeedAtStart has to come after them, because it looks for
 * an effect they left free. Malformed text throws std::invalid_argument with the offending piece
 * quoted.
 */
#include "score.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk::music {
namespace {

// The standard finetune-0 periods, C1 to B3.
constexpr std::array<uint16_t, 36> kPeriods = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  //
                                               428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  //
                                               214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

constexpr uint8_t kEffectArpeggio = 0x0;
constexpr uint8_t kEffectVibrato = 0x4;
constexpr uint8_t kEffectVolume = 0xC;
constexpr uint8_t kEffectSpeed = 0xF;
// High digit speed 3, low digit depth 4.
constexpr uint8_t kVibratoSpeedDepth = 0x34;
// Marks "no volume effect"; it matches the defaults of FigureVoice and DrumHit.
constexpr uint8_t kNoVolume = 0xFF;

[[noreturn]] void Fail(std::string_view what, std::string_view where) {
  throw std::invalid_argument(std::string(what) + ": \"" + std::string(where) + "\"");
}

// The tokens are views into the text, which must outlive them. '|' is a plain separator here:
// nothing checks that it falls on a bar line.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '|' && text[end] != '\n') ++end;
    // Separators at the end of the text leave an empty stretch, which is not a token.
    if (end > i) tokens.push_back(text.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// Reports through `used` how many characters the pitch took, so that the caller can read the
// octave or chord suffix after it.
int PitchClass(std::string_view name, size_t& used) {
  static constexpr std::array<int, 7> kFromLetter = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') Fail("not a note", name);
  int pitch = kFromLetter[static_cast<size_t>(name[0] - 'A')];
  used = 1;
  if (name.size() > 1 && name[1] == '#') {
    ++pitch;
    used = 2;
  } else if (name.size() > 1 && name[1] == 'b') {
    --pitch;
    used = 2;
  } else if (name.size() > 1 && name[1] == '-') {
    used = 2;
  }
  // Wraps Cb (-1) to 11 and B# (12) to 0; ParseNote has to refuse both, since the octave is lost.
  return (pitch + 12) % 12;
}

Cell NoteCell(int note, uint8_t sample) {
  Cell cell;
  cell.period = PeriodOfNote(note);
  cell.sample = sample;
  return cell;
}

void SetVolume(Cell& cell, uint8_t volume) {
  if (volume == kNoVolume) return;
  cell.effect = kEffectVolume;
  cell.param = volume;
}

// A volume effect with parameter 0 and no note: it silences the channel without starting anything.
Cell Cut() {
  Cell cell;
  cell.effect = kEffectVolume;
  return cell;
}

}  // namespace

int ParseNote(std::string_view name) {
  size_t used = 0;
  const int pitch = PitchClass(name, used);
  // B#/Cb would leave their octave; the songs never need them.
  if (name.size() != used + 1 || name[used] < '1' || name[used] > '3') Fail("not a note C1..B3", name);
  if ((name[0] == 'C' && pitch == 11) || (name[0] == 'B' && pitch == 0))
    Fail("note outside its octave", name);
  // "C#2" has pitch 1 and octave 2, so it is note 13, whose period is 404.
  return (name[used] - '1') * 12 + pitch;
}

uint16_t PeriodOfNote(int note) {
  // Also the guard for figures, whose offsets can climb past B3: root B in octave 3 plus 12 is
  // note 47.
  if (note < 0 || note >= static_cast<int>(kPeriods.size())) {
    throw std::invalid_argument("note outside C1..B3: " + std::to_string(note));
  }
  return kPeriods[static_cast<size_t>(note)];
}

Chord ParseChord(std::string_view name) {
  size_t used = 0;
  Chord chord;
  chord.rootPitchClass = PitchClass(name, used);
  const std::string_view rest = name.substr(used);
  if (rest == "m") {
    chord.minor = true;
  } else if (!rest.empty()) {
    Fail("not a chord", name);
  }
  return chord;
}

ChordBars ParseChords(std::string_view fourChords) {
  const auto tokens = Tokens(fourChords);
  if (tokens.size() != kBarsPerPattern) Fail("a pattern takes four chords", fourChords);
  ChordBars bars;
  for (size_t i = 0; i < bars.size(); ++i) bars[i] = ParseChord(tokens[i]);
  return bars;
}

void WriteMelody(Pattern& pattern, int channel, uint8_t sample, std::string_view melody) {
  int row = 0;
  for (std::string_view token : Tokens(melody)) {
    const size_t slash = token.find('/');
    if (slash == std::string_view::npos) Fail("a melody token is note/rows", token);
    std::string_view length = token.substr(slash + 1);
    // The 'v' comes off before the digits are read. "E3/8v" at row 0 puts the note on row 0 and
    // vibrato on rows 1 to 7.
    const bool vibrato = !length.empty() && length.back() == 'v';
    if (vibrato) length.remove_suffix(1);
    int rows = 0;
    for (char digit : length) {
      if (!std::isdigit(static_cast<unsigned char>(digit))) Fail("bad length", token);
      rows = rows * 10 + (digit - '0');
    }
    // Runs before any cell is written, so the row indices below stay inside the pattern. A missing
    // length counts as 0 and fails here.
    if (rows <= 0 || row + rows > kRowsPerPattern) Fail("melody runs past the pattern", token);
    const std::string_view name = token.substr(0, slash);
    auto& first = pattern[static_cast<size_t>(row)][static_cast<size_t>(channel)];
    if (name == "r") {
      first = Cut();
    } else {
      first = NoteCell(ParseNote(name), sample);
      for (int held = 1; vibrato && held < rows; ++held) {
        // Only the effect changes; the period stays 0, so the note goes on instead of being struck
        // again.
        auto& cell = pattern[static_cast<size_t>(row + held)][static_cast<size_t>(channel)];
        cell.effect = kEffectVibrato;
        cell.param = kVibratoSpeedDepth;
      }
    }
    row += rows;
  }
  if (row != kRowsPerPattern) Fail("a melody fills 64 rows", melody);
}

void WriteFigure(Pattern& pattern, int channel, const ChordBars& chords, std::string_view figure,
                 const FigureVoice& voice) {
  const auto tokens = Tokens(figure);
  if (tokens.size() != kRowsPerBar) Fail("a figure has sixteen rows", figure);
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const Chord& chord = chords[bar];
    const uint8_t sample = chord.minor ? voice.sampleForMinor : voice.sampleForMajor;
    // Semitones above the root, one per hex digit: minor third and fifth (3, 7) or major third and
    // fifth (4, 7).
    const uint8_t arpeggio = chord.minor ? 0x37 : 0x47;
    // Am in octave 2 gives 12 + 9 = 21, which is A2; a step of 12 then plays note 33, A3.
    const int root = (voice.rootOctave - 1) * 12 + chord.rootPitchClass;
    for (size_t step = 0; step < tokens.size(); ++step) {
      const std::string_view token = tokens[step];
      Cell& cell = pattern[bar * kRowsPerBar + step][static_cast<size_t>(channel)];
      if (token == ".") continue;
      if (token == "^") {
        cell = Cut();
      } else if (token == "-") {
        // The arpeggio is effect 0, which a cleared cell already has, so the parameter is enough.
        // Without an arpeggio the row stays empty and the note rings on.
        if (voice.arpeggiate) cell.param = arpeggio;
      } else {
        int offset = 0;
        for (char digit : token) {
          if (!std::isdigit(static_cast<unsigned char>(digit))) Fail("bad figure step", token);
          offset = offset * 10 + (digit - '0');
        }
        cell = NoteCell(root + offset, sample);
        // A cell has room for one effect, so an arpeggiated voice ignores its volume.
        if (voice.arpeggiate) {
          cell.effect = kEffectArpeggio;
          cell.param = arpeggio;
        } else {
          SetVolume(cell, voice.volume);
        }
      }
    }
  }
}

void WriteDrums(Pattern& pattern, int channel, const std::map<char, DrumHit>& kit, std::string_view hits) {
  int row = 0;
  for (char c : hits) {
    // Separators take no row, while '.' does.
    if (c == ' ' || c == '|') continue;
    if (row >= kRowsPerPattern) Fail("drums run past the pattern", hits);
    if (c != '.') {
      const auto hit = kit.find(c);
      if (hit == kit.end()) Fail("no such drum", std::string_view(&c, 1));
      Cell& cell = pattern[static_cast<size_t>(row)][static_cast<size_t>(channel)];
      cell = NoteCell(hit->second.note, hit->second.sample);
      SetVolume(cell, hit->second.volume);
    }
    ++row;
  }
  if (row != kRowsPerPattern) Fail("drums fill 64 rows", hits);
}

void SetSpeedAtStart(Pattern& pattern, uint8_t ticksPerRow) {
  for (Cell& cell : pattern[0]) {
    // Both fields must be 0, because an arpeggio also has effect 0 and shows only in its
    // parameter.
    if (cell.effect == 0 && cell.param == 0) {
      cell.effect = kEffectSpeed;
      cell.param = ticksPerRow;
      return;
    }
  }
  throw std::invalid_argument("no free effect on the first row for the speed");
}

}  // namespace vk::music
