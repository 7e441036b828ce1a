#pragma once
// The instruments, synthesised as 8-bit samples. Pitched ones are built from
// whole cycles so their loops join without a click; a sample whose cycle is
// N bytes sounds at 8,287 / N Hz when played at C2 (period 428).

#include <cstdint>
#include <vector>

#include "mod_file.h"

namespace vk::music {

inline constexpr double kRateAtC2Hz = 8287.14;
inline constexpr double kRateAtC3Hz = 2 * kRateAtC2Hz;

// Looped leads and pads.
Sample ChorusLead();          // square and saw, gently detuned; 32-byte cycle
Sample SoftFlute();           // almost a sine; 32-byte cycle
Sample TriadPad(bool minor);  // a whole chord in one loop, warm saws; 64-byte root cycle

// Basses: 64-byte cycle, an octave below the leads' 32.
Sample PluckedBass();  // bright attack that settles into its loop
Sample RoundBass();    // looped from its first byte

// Played once.
Sample ChipPluck();  // decaying square for arpeggios; 64-byte cycle
Sample Bell();       // inharmonic partials dying away; 32-byte cycle
Sample Kick(double startHz, double endHz, double decaySeconds);  // at C2
Sample Snare(double toneHz, double noiseDecaySeconds);           // at C2
Sample HiHat(double decaySeconds);                               // at C3

}  // namespace vk::music
