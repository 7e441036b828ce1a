#pragma once
// Stand-ins for the steps other subsystems bring: the settings and first-run
// setup and the music menu. Each does the least that lets the menu run, and
// goes when its subsystem takes over the call.

namespace vk {
class Program;
}

namespace vk::standins {

// For LoadSettings: the VESA method and its mode words, music off.
void LoadSettings(Program& program);
// For MusicMenu: its picture until a click, then the menu rebuilt.
void MusicMenu(Program& program);

}  // namespace vk::standins
