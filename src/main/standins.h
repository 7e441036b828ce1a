#pragma once
// Stand-ins for the steps other subsystems bring: the music menu. Each does
// the least that lets the menu run, and goes when its subsystem takes over
// the call.

namespace vk {
class Program;
}

namespace vk::standins {

// For MusicMenu: its picture until a click, then the menu rebuilt.
void MusicMenu(Program& program);

}  // namespace vk::standins
