/*
 * Brings the sound, chipset and video mode settings into force at the start. LoadSettings tries
 * the stored record first; if that is unusable, FirstRunSetup asks for the choices, puts them
 * straight into program.music and program.banks, and saves them from there. A usable record takes
 * the opposite way, through ApplyRecord into the same fields. Both ways check for a VGA and see to
 * the module files, and a missing VGA ends the program.
 */
#include "main/settings.h"

#include <array>
#include <string>

#include "archive/archive.h"
#include "display/chipset_setup.h"
#include "display/chipset_table.h"
#include "main/config_record.h"
#include "main/program.h"
#include "services/bios_calls.h"
#include "services/dos_calls.h"

namespace vk {

namespace {

// The VGA BIOS answers the display combination call with the call's own function number; another
// value means the call is not supported.
constexpr uint8_t kVgaAnswer = 0x1A;

// Scan codes name the key and not the character, so upper and lower case answer the prompt's I/N
// alike.
constexpr uint8_t kScanI = 0x17;
constexpr uint8_t kScanN = 0x31;

constexpr std::string_view kBanner =
    "- - - - - - - - - - - - - - - VELKOR SETUP #04 - - - - - - - - - - - - - - - - -"
    "\n\r\n\r"
    "Akarsz zen\x82t ???? (Szp\xA1kereseknek is !!!!!) (I/N)";
// The literal is split after \xA0 because a hex escape takes in the hex digits that follow it, and
// the d would become part of the number.
constexpr std::string_view kNoVga =
    "\r\nHov\xA0 rejtetted el a VGA k\xA0rty\xA0"
    "d? Nem tal\xA0lom!!!\r\n";

// Tests by opening the file, so one that exists but cannot be opened counts as missing. The handle
// is closed again at once.
bool FileExists(platform::Pc& pc, const char* name) {
  const services::DosAnswer file = services::OpenForReading(pc, name);
  if (file.ok) services::Close(pc, file.value);
  return file.ok;
}

// Returns only when a VGA answers. In the first-run setup this comes before WriteSettings, so a
// start that ends here leaves no new settings file and the next one asks again.
void CheckVga(Program& program) {
  if (services::DisplayCombination(program.pc) == kVgaAnswer) return;
  services::PrintString(program.pc, kNoVga);
  program.ExitAtOnce(1);
}

void UnpackModules(Program& program) {
  services::SetTextMode(program.pc);
  services::PrintString(program.pc, "\r\nUnpacking MODULES....");
  program.archive.ExtractPiece(program.issue.resources.module1, music::kModule1File);
  program.archive.ExtractPiece(program.issue.resources.module2, music::kModule2File);
  services::PrintString(program.pc, " OK!\r\n");
}

// The record as the settings in force give it; the reserved byte is 0.
ConfigRecord CurrentRecord(const Program& program) {
  ConfigRecord record;
  record.musicEnabled = program.music.musicEnabled;
  record.chipsetId = program.banks.ChipsetId();
  const display::ModeWords& words = program.banks.ModeWordsInUse();
  record.modeWord640x480 = words.mode640x480;
  record.modeWord640x400 = words.mode640x400;
  record.modeWord800x600 = words.mode800x600;
  record.rateDivisor = program.music.rateDivisor;
  record.dmaChannel = program.music.dmaChannel;
  record.irqNumber = program.music.irqNumber;
  record.soundDevice = program.music.soundDevice;
  return record;
}

// The counterpart of CurrentRecord: a field added to the record has to be handled in both, or it
// is lost on saving or on loading. musicPlaying is not part of the record, and LoadSettings sets
// it itself.
void ApplyRecord(Program& program, const ConfigRecord& record) {
  program.music.musicEnabled = record.musicEnabled;
  program.banks.SetChipsetId(record.chipsetId);
  program.banks.SetModeWords({record.modeWord640x480, record.modeWord640x400, record.modeWord800x600});
  program.music.rateDivisor = record.rateDivisor;
  program.music.dmaChannel = record.dmaChannel;
  program.music.irqNumber = record.irqNumber;
  program.music.soundDevice = record.soundDevice;
}

// The settings file is written through DOS, which keeps a new file under
// another name until it is closed: a failed write never leaves a broken one.
void WriteSettings(Program& program) {
  std::array<uint8_t, kConfigRecordBytes> bytes = PackConfigRecord(CurrentRecord(program));
  const services::DosAnswer created = services::Create(program.pc, kSettingsFile);
  if (!created.ok)
    program.Fail(std::string("cannot create ") + kSettingsFile + ": " +
                 services::DosErrorText(created.error));
  const uint16_t handle = created.value;

  const services::DosAnswer written = services::Write(program.pc, handle, bytes);
  std::string failure;
  // DOS reports a write to a full disk as successful but with a smaller count, so the count is
  // checked as well as the status.
  if (!written.ok) {
    failure = services::DosErrorText(written.error);
  } else if (written.value != bytes.size()) {
    failure = services::kDiskFullText;
  }
  // Closed either way: after a failed write DOS drops the new file.
  const services::DosAnswer closed = services::Close(program.pc, handle);
  // An earlier write error is kept, since it says more than the close error that may follow it.
  if (failure.empty() && !closed.ok) failure = services::DosErrorText(closed.error);
  if (!failure.empty()) program.Fail(std::string("cannot write ") + kSettingsFile + ": " + failure);
}

// The chipset id is also the row number in kChipsetTable, and that row supplies the three mode
// words.
void ChooseChipset(Program& program) {
  const uint8_t chipsetId = display::ChipsetSetup(program.pc);
  program.banks.SetChipsetId(chipsetId);
  const display::ChipsetEntry& row = display::kChipsetTable[chipsetId];
  program.banks.SetModeWords({row.modeWord640x480, row.modeWord640x400, row.modeWord800x600});
}

// The order matters: the music choice, the player's settings and the chipset must all be in place
// before WriteSettings, because the record is packed from the live fields.
void FirstRunSetup(Program& program) {
  platform::Pc& pc = program.pc;
  services::SetTextMode(pc);
  services::PrintString(pc, kBanner);
  for (;;) {
    // The key word has the scan code in its high byte and the character in the low one: 0x1769, a
    // lower-case i, gives 0x17. Other keys are ignored and the wait goes on.
    const auto scanCode = static_cast<uint8_t>(services::WaitForKey(pc) >> 8);
    if (scanCode == kScanI) {
      program.music.musicEnabled = 1;
      program.music.musicPlaying = 0;
      break;
    }
    if (scanCode == kScanN) {
      program.music.musicEnabled = 0;
      break;
    }
  }
  services::SetTextMode(pc);
  UnpackModules(program);
  pc.Player().SoundSetup();
  program.music.TakePlayerSettings();
  CheckVga(program);
  ChooseChipset(program);
  WriteSettings(program);
}

// The stored record, or nothing when the file is missing or cannot be a
// record of ours (too short, or a chipset beyond the table): the setup then
// runs again rather than start on an unusable video mode.
bool ReadSettings(Program& program, ConfigRecord& record) {
  const services::DosAnswer file = services::OpenForReading(program.pc, kSettingsFile);
  if (!file.ok) return false;
  std::array<uint8_t, kConfigRecordBytes> bytes{};
  const services::DosAnswer read = services::Read(program.pc, file.value, bytes);
  // A shorter file fails here; a longer one passes, as only the record's length is read.
  const bool whole = read.ok && read.value == bytes.size();
  services::Close(program.pc, file.value);
  if (!whole) return false;
  record = UnpackConfigRecord(bytes);
  // The id must be a valid table row. On false the record may already be filled in, and the caller
  // must not use it.
  return record.chipsetId < display::kChipsetCount;
}

}  // namespace

void LoadSettings(Program& program) {
  ConfigRecord record;
  if (!ReadSettings(program, record)) {
    FirstRunSetup(program);
    // The setup has already unpacked the modules, checked the VGA and set the live fields.
    return;
  }
  ApplyRecord(program, record);
  program.music.musicPlaying = 0;
  CheckVga(program);
  // One missing module is enough to unpack both again.
  if (!FileExists(program.pc, music::kModule1File) || !FileExists(program.pc, music::kModule2File))
    UnpackModules(program);
}

}  // namespace vk
