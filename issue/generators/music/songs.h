#pragma once
// The demo issue's two modules.

#include "mod_file.h"

namespace vk::music {

// Played from start-up on: A minor, 125 beats a minute, chip arpeggios.
Module ComposeVelkorM1();  // for the 31-instrument layout
// The music menu's second choice: D minor, a slower groove with bell and pads.
Module ComposeVelkorM2();  // for the 15-instrument layout

}  // namespace vk::music
