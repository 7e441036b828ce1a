#pragma once
// The settings file "VELKOR#4.CFG" and the first-run setup that writes it.

namespace vk {

class Program;

inline constexpr char kSettingsFile[] = "VELKOR#4.CFG";

// Reads the settings file, or runs the first-run setup when there is none
// (or it is too short to be one); then makes sure of a VGA and of both
// module files. Afterwards the stored settings are in force.
void LoadSettings(Program& program);

}  // namespace vk
