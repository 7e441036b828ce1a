/*
 * Composes the second, slower module, written for the 15-instrument layout. Each of its seven
 * sections names chords, drums, a bass figure, a melody and the sample that plays it, while the
 * pads follow the same figure throughout. Arrange builds one pattern per section, and the orders
 * refer to them by position in the array. Sample numbers depend on the order in Instruments, where
 * the sounds come before the credits.
 */
#include "score.h"
#include "songs.h"
#include "synth.h"

namespace vk::music {
namespace {

// Left, right, right, left: the lead and the drums on the left, the bass
// and the pads on the right.
enum Channel { kLead, kBass, kPad, kDrums };
enum SampleNumber : uint8_t {
  kBellSample = 1,
  kFluteSample,
  // The two pads differ by chord kind; WriteFigure picks one for each bar from the chord's minor
  // flag.
  kPadMinor,
  kPadMajor,
  kBassSample,
  kKickSample,
  kSnareSample,
  kHatSample
};

const std::map<char, DrumHit>& Kit() {
  static const std::map<char, DrumHit> kit = {
      {'k', {kKickSample, 12, 0xFF}},
      {'s', {kSnareSample, 12, 0xFF}},
      {'h', {kHatSample, 24, 0xFF}},
  };
  return kit;
}

constexpr FigureVoice kBassVoice = {kBassSample, kBassSample, 1, false, 0xFF};
// No arpeggio here: the pad samples hold a whole triad, so one note sounds the chord. For Dm,
// sample 3 plays at note 14, D2.
constexpr FigureVoice kPadVoice = {kPadMinor, kPadMajor, 2, false, 0xFF};

// One strike at the start of each bar, which is also where the chord changes.
constexpr const char* kPadChords = "0 . . . . . . . . . . . . . . .";
constexpr const char* kWalkingBass = "0 . . . . . 0 . . . 7 . . . 12 .";
constexpr const char* kHalfBass = "0 . . . . . . . . . . . 0 . 7 .";
constexpr const char* kHeldBass = "0 . . . . . . . . . . . . . . .";
// Silence still needs sixteen tokens, as WriteFigure rejects a shorter figure.
constexpr const char* kNoBass = ". . . . . . . . . . . . . . . .";

struct Section {
  const char* chords;
  const char* drums;
  const char* bass;
  uint8_t leadSample;
  const char* melody;
};

// Yields times + 1 bars; with three repeats of sixteen characters that is exactly one pattern.
std::string Repeat(const char* bar, int times, const char* last) {
  std::string drums;
  for (int i = 0; i < times; ++i) drums += bar;
  return drums + last;
}

Pattern Arrange(const Section& section) {
  Pattern pattern{};
  const ChordBars chords = ParseChords(section.chords);
  WriteDrums(pattern, kDrums, Kit(), section.drums);
  WriteFigure(pattern, kBass, chords, section.bass, kBassVoice);
  WriteFigure(pattern, kPad, chords, kPadChords, kPadVoice);
  // Always called, so unlike the other voices' figures a melody must itself account for all 64
  // rows.
  WriteMelody(pattern, kLead, section.leadSample, section.melody);
  // After the writers, which would overwrite it. Eight ticks a row at the default 50 ticks a
  // second is 6.25 rows a second, about 94 beats a minute. Every melody here opens with a plain
  // note, so the speed lands on the lead's first cell.
  SetSpeedAtStart(pattern, 8);
  return pattern;
}

std::vector<Sample> Instruments() {
  // Listed in SampleNumber order. Any loops in these sounds must start at 0 for this layout, or
  // WriteModule throws.
  std::vector<Sample> samples = {Bell(),      SoftFlute(),         TriadPad(true),   TriadPad(false),
                                 RoundBass(), Kick(110, 40, 0.14), Snare(240, 0.05), HiHat(0.015)};
  // Eight sounds and six credit lines take 14 of the layout's 15 slots, so only one more fits.
  for (const char* line : {"VELKOR DISK NEWS #04", "second module", "written by vkmusicgen",
                           "D minor, 94 bpm", "pads hold whole chords", "see you next issue"}) {
    Sample note;
    note.name = line;
    note.volume = 0;
    samples.push_back(note);
  }
  return samples;
}

}  // namespace

Module ComposeVelkorM2() {
  // Kept as named strings because the sections store bare pointers into them.
  const std::string intro = Repeat("h...h...h...h...", 3, "h...h...h.h.s.s.");
  const std::string groove = Repeat("k.h.s.h..kh.s.h.", 3, "k.h.s.h..kh.s.ss");
  const std::string lift = Repeat("k.h.s.h.k.khs.h.", 3, "k.h.s.h.k.s.sss.");
  const std::string halfTime = Repeat("k.......s.......", 3, "k.......s...s.s.");
  const std::string ending = Repeat("k...h...s...h...", 3, "k...............");

  const Section sections[] = {
      // 0: pads and a bell call
      {"Dm Bb F C", intro.c_str(), kNoBass, kBellSample, "A3/8 F3/8 | D3/8 F3/8 | C3/8 A2/8 | G2/16"},
      // 1: verse
      {"Dm Bb F C", groove.c_str(), kWalkingBass, kBellSample,
       "A2/4 D3/4 F3/4 E3/2 D3/2 | D3/6 C3/2 Bb2/8 | A2/4 C3/4 F3/4 A3/4 | G3/8 E3/4 C3/4"},
      // 2: verse, towards the dominant
      {"Gm Dm Bb A", groove.c_str(), kWalkingBass, kBellSample,
       "Bb2/4 D3/4 G3/6 F3/2 | F3/4 E3/4 D3/4 A2/4 | Bb2/4 D3/4 F3/4 D3/4 | C#3/8 E3/4 A2/4"},
      // 3: chorus on the flute
      {"Bb C Am Dm", lift.c_str(), kWalkingBass, kFluteSample,
       "F3/6 D3/2 F3/4 G3/4 | E3/6 C3/2 E3/4 G3/4 | A3/6 G3/2 E3/4 C3/4 | D3/12 r/4"},
      // 4: chorus, second half
      {"Gm A Dm Dm", lift.c_str(), kWalkingBass, kFluteSample,
       "G3/6 A3/2 Bb3/4 A3/4 | A3/4 G3/4 E3/4 C#3/4 | D3/6 E3/2 F3/4 A3/4 | D3/12 r/4"},
      // 5: bridge in half time
      {"F C Gm A", halfTime.c_str(), kHalfBass, kBellSample,
       "C3/4 F3/4 A3/8 | G3/4 E3/4 C3/8 | D3/4 G3/4 Bb3/8 | A3/4 E3/4 C#3/8"},
      // 6: coda before the song comes round again
      {"Dm Bb A Dm", ending.c_str(), kHeldBass, kBellSample, "A3/8 F3/8 | D3/8 F3/8 | E3/8 C#3/8 | D3/16"},
  };

  Module module;
  module.title = "velkor groove";
  module.samples = Instruments();
  for (const Section& section : sections) module.patterns.push_back(Arrange(section));
  // Eleven positions of 64 rows, about 113 seconds. The verses (1, 2) and choruses (3, 4) come
  // twice, with the bridge (5) before the second chorus.
  module.orders = {0, 1, 2, 3, 4, 1, 2, 5, 3, 4, 6};
  return module;
}

}  // namespace vk::music
