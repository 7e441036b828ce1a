#pragma once
// A small score notation for writing the songs' channels into patterns.
//
// Notes are named with the octaves of the MOD period table: C1 (period 856)
// to B3 (113); sharps and flats as "C#2", "Bb2". Melodies are lists of
// note/rows tokens: "A2/4 C3/2 r/2 E3/8v" (a rest cuts the note; a trailing
// 'v' adds vibrato to the rows that the note is held). Figures are sixteen
// tokens a bar, applied to the bar's chord: a number is a note that many
// semitones above the chord's root, '-' holds it (repeating an arpeggio), '.'
// leaves the row empty and '^' cuts the note.

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "mod_file.h"

namespace vk::music {

inline constexpr int kRowsPerBar = 16;
inline constexpr int kBarsPerPattern = kRowsPerPattern / kRowsPerBar;

// Note numbers count semitones from C1 (0) to B3 (35).
int ParseNote(std::string_view name);
uint16_t PeriodOfNote(int note);

struct Chord {
  int rootPitchClass = 0;  // 0 = C .. 11 = B
  bool minor = false;
};
Chord ParseChord(std::string_view name);  // "Am", "F", "C#m", "Bb"
using ChordBars = std::array<Chord, kBarsPerPattern>;
ChordBars ParseChords(std::string_view fourChords);  // "Am F C G"

// Writes a whole channel of the pattern; the tokens must add up to 64 rows.
void WriteMelody(Pattern& pattern, int channel, uint8_t sample, std::string_view melody);

struct FigureVoice {
  uint8_t sampleForMinor = 0;
  uint8_t sampleForMajor = 0;
  int rootOctave = 1;       // the chord's root is played in this octave (1..3)
  bool arpeggiate = false;  // adds the chord's third and fifth as an arpeggio
  uint8_t volume = 0xFF;    // a volume effect on every note when <= 64
};
// Writes a channel from one bar's figure repeated over the pattern's chords.
void WriteFigure(Pattern& pattern, int channel, const ChordBars& chords, std::string_view figure,
                 const FigureVoice& voice);

struct DrumHit {
  uint8_t sample = 0;
  int note = 12;          // C2
  uint8_t volume = 0xFF;  // a volume effect when <= 64
};
// One character a row ('.' for none); spaces and '|' are ignored.
void WriteDrums(Pattern& pattern, int channel, const std::map<char, DrumHit>& kit, std::string_view hits);

// Puts the speed effect on the first row, in a channel whose effect is free.
void SetSpeedAtStart(Pattern& pattern, uint8_t ticksPerRow);

}  // namespace vk::music
