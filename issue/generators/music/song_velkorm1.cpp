/*
 * Composes the first module from nine sections, each a set of chords, drum line, figures and
 * optional melody. Arrange turns a section into one 64-row pattern, and the order list then plays
 * the patterns with repeats. A section's place in the array is its pattern number, so moving one
 * means changing the orders. The sample numbers must likewise match the order in which Instruments
 * lists the sounds.
 */
#include "score.h"
#include "songs.h"
#include "synth.h"

namespace vk::music {
namespace {

// Left, right, right, left: the lead and the bass on opposite sides, each
// side with one voice that carries the tune and one that keeps time.
enum Channel { kLead, kDrums, kBass, kArps };
// Counted from 1, because 0 in a cell means "keep the channel's sample".
enum SampleNumber : uint8_t {
  kLeadSample = 1,
  kBassSample,
  kArpSample,
  kKickSample,
  kSnareSample,
  kHatSample,
  kOpenHat
};

const std::map<char, DrumHit>& Kit() {
  static const std::map<char, DrumHit> kit = {
      {'k', {kKickSample, 12, 0xFF}}, {'s', {kSnareSample, 12, 0xFF}},
      {'g', {kSnareSample, 12, 18}},  // ghost note
      {'h', {kHatSample, 24, 0xFF}},  {'o', {kOpenHat, 24, 0xFF}},
  };
  return kit;
}

// Both chord kinds use one sample: the bass plays single notes, and the arpeggio effect supplies
// the third for the other voice.
constexpr FigureVoice kBassVoice = {kBassSample, kBassSample, 1, false, 0xFF};
constexpr FigureVoice kArpVoice = {kArpSample, kArpSample, 2, true, 0xFF};

// Offsets from the chord's root: 12 is the octave and 7 the fifth. Under Am the bass moves between
// A1, A2 and E2.
constexpr const char* kPumpingBass = "0 . 0 . 12 . 0 . 0 . 0 . 12 . 7 .";
constexpr const char* kLongBass = "0 . . . . . . . . . . . 7 . 12 .";
constexpr const char* kEighthArps = "0 - 0 - 0 - 0 - 0 - 0 - 0 - 0 -";
constexpr const char* kSparseArps = "0 - - - 0 - - - 0 - 0 - 0 - - -";

constexpr const char* kBeat = "k.h.s.h.k.khs.ho";
constexpr const char* kFill = "k.h.s.h.k.s.ssss";

struct Section {
  const char* chords;
  const char* drums;
  const char* bass;
  const char* arps;
  const char* melody;  // nullptr: the lead rests
};

// Three repeats and a closing bar of sixteen characters each make the 64 rows that WriteDrums
// demands.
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
  WriteFigure(pattern, kArps, chords, section.arps, kArpVoice);
  // Without a melody the channel stays empty, which does not stop a note already sounding; the
  // last section therefore ends in a rest before the song returns to the intro.
  if (section.melody) WriteMelody(pattern, kLead, kLeadSample, section.melody);
  // Last, because the writers replace whole cells. Six ticks a row at the default 50 ticks a
  // second is 8.33 rows a second, or 125 beats a minute with four rows to a beat. The speed
  // usually lands on the lead, but the breakdown opens with a rest, whose cut takes that effect,
  // so there it goes to the drums.
  SetSpeedAtStart(pattern, 6);
  return pattern;
}

std::vector<Sample> Instruments() {
  std::vector<Sample> samples = {ChorusLead(),     PluckedBass(), ChipPluck(), Kick(140, 46, 0.11),
                                 Snare(185, 0.07), HiHat(0.018),  HiHat(0.09)};
  // Both hats come from HiHat, so the longer one gets a name of its own; sample numbers start at
  // 1, hence the -1.
  samples[kOpenHat - 1].name = "open hat";
  // The empty slots carry the credits, as trackers' sample lists always have.
  for (const char* line : {"VELKOR DISK NEWS #04", "theme of the menu", "written by vkmusicgen",
                           "melody, bass, drums", "all sounds synthesised", "A minor, 125 bpm"}) {
    Sample note;
    note.name = line;
    // Silent and without data; no cell refers to these slots. Their names must still fit 22 bytes,
    // which "all sounds synthesised" fills exactly.
    note.volume = 0;
    samples.push_back(note);
  }
  return samples;
}

}  // namespace

Module ComposeVelkorM1() {
  // These strings must live until the patterns are arranged, since the sections hold only pointers
  // to their characters.
  const std::string intro = Repeat("k.h.h.h.k.h.h.h.", 3, "k.h.h.h.k.h.s.ss");
  const std::string groove = Repeat(kBeat, 3, kFill);
  const std::string breakdown = Repeat("h...h...h...h...", 3, "h.h.h.h.s.s.ssss");
  const std::string build = Repeat(kBeat, 3, "s.s.s.s.ssssssss");
  const std::string ending = Repeat(kBeat, 3, "k.h.s.h.k.......");

  const Section sections[] = {
      // 0: intro, drums and bass settle in under the arpeggios
      {"Am F C G", intro.c_str(), kPumpingBass, kSparseArps, nullptr},
      // 1: the theme
      {"Am F C G", groove.c_str(), kPumpingBass, kEighthArps,
       "A2/4 C3/2 E3/2 A3/6 G3/2 | F3/4 E3/2 C3/2 A2/8v | G2/2 C3/2 E3/2 G3/2 E3/4 D3/2 C3/2 | D3/12v B2/2 "
       "G2/2"},
      // 2: its answer, turning to the dominant
      {"Am F G E", groove.c_str(), kPumpingBass, kEighthArps,
       "E3/4 A2/2 C3/2 E3/4 D3/2 C3/2 | C3/4 A2/2 C3/2 F3/6 E3/2 | D3/4 B2/2 D3/2 G3/4 F3/2 D3/2 | E3/8v "
       "B2/4 G#2/4"},
      // 3: the second theme
      {"F G Em Am", groove.c_str(), kPumpingBass, kEighthArps,
       "A3/6 G3/2 F3/4 E3/4 | D3/6 E3/2 F3/4 D3/4 | E3/6 D3/2 B2/4 G2/4 | A2/12v r/4"},
      // 4: the second theme, rising
      {"F G E Am", groove.c_str(), kPumpingBass, kEighthArps,
       "A2/2 C3/2 F3/2 A3/2 G3/4 F3/4 | G3/2 F3/2 E3/2 D3/2 B2/4 D3/4 | E3/4 G#3/4 B3/4 G#3/2 E3/2 | A3/12v "
       "r/4"},
      // 5: breakdown, hats only
      {"Dm Am Dm E", breakdown.c_str(), kLongBass, kSparseArps,
       "r/8 F3/4 E3/4 | E3/8v C3/8v | r/8 A3/4 G3/4 | G#3/4 E3/4 B2/8v"},
      // 6: build-up with a snare roll
      {"F G Am E", build.c_str(), kPumpingBass, kEighthArps,
       "C3/2 C3/2 F3/2 C3/2 A3/2 C3/2 F3/2 C3/2 | D3/2 D3/2 G3/2 D3/2 B3/2 D3/2 G3/2 D3/2 | "
       "E3/2 A2/2 C3/2 E3/2 A3/2 E3/2 C3/2 A2/2 | B2/2 E3/2 G#3/2 B3/2 G#3/2 E3/2 B2/2 G#2/2"},
      // 7: a fast solo over the theme's chords
      {"Am F C G", groove.c_str(), kPumpingBass, kSparseArps,
       "A2/1 C3/1 E3/1 A3/1 G3/2 E3/2 A3/1 G3/1 E3/1 C3/1 D3/2 E3/2 | "
       "F3/1 E3/1 C3/1 A2/1 C3/2 F3/2 A3/4v G3/2 F3/2 | "
       "E3/1 G3/1 C3/1 E3/1 G3/2 E3/2 C3/1 D3/1 E3/1 G3/1 A3/2 G3/2 | B3/4v A3/2 G3/2 D3/4 B2/2 G2/2"},
      // 8: the last word before the song starts again
      {"Am F G Am", ending.c_str(), kPumpingBass, kEighthArps,
       "A3/6 E3/2 C3/4 E3/4 | F3/6 C3/2 A2/8v | G2/4 B2/4 D3/4 G3/4 | A3/14v r/2"},
  };

  Module module;
  module.title = "velkor theme";
  module.samples = Instruments();
  for (const Section& section : sections) module.patterns.push_back(Arrange(section));
  // Fourteen positions of 64 rows, about 107 seconds. The highest number must be the last
  // section's, 8, or WriteModule refuses the module.
  module.orders = {0, 1, 2, 3, 4, 1, 2, 5, 6, 7, 3, 4, 1, 8};
  return module;
}

}  // namespace vk::music
