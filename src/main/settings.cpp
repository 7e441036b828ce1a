#include "main/settings.h"

#include <array>
#include <string>

#include "archive/archive.h"
#include "display/chipset_setup.h"
#include "display/chipset_table.h"
#include "display/text_console.h"
#include "main/config_record.h"
#include "main/program.h"

namespace vk {

namespace {

constexpr uint16_t kDosCreate = 0x3C00;
constexpr uint16_t kDosOpenForReading = 0x3D00;
constexpr uint16_t kDosClose = 0x3E00;
constexpr uint16_t kDosRead = 0x3F00;
constexpr uint16_t kDosWrite = 0x4000;
constexpr uint16_t kArchiveAttribute = 0x20;
constexpr uint16_t kBiosDisplayCombination = 0x1A00;
constexpr uint8_t kVgaAnswer = 0x1A;

constexpr uint8_t kScanI = 0x17;
constexpr uint8_t kScanN = 0x31;

constexpr std::string_view kBanner =
    "- - - - - - - - - - - - - - - VELKOR SETUP #04 - - - - - - - - - - - - - - - - -"
    "\n\r\n\r"
    "Akarsz zen\x82t ???? (Szp\xA1kereseknek is !!!!!) (I/N)";
constexpr std::string_view kNoVga =
    "\r\nHov\xA0 rejtetted el a VGA k\xA0rty\xA0"
    "d? Nem tal\xA0lom!!!\r\n";

// A file handle of DOS, or none.
struct DosFile {
  bool open = false;
  uint16_t handle = 0;
};

DosFile OpenForReading(platform::Pc& pc, const char* name) {
  platform::Registers r;
  r.ax = kDosOpenForReading;
  r.dsdx = reinterpret_cast<uint8_t*>(const_cast<char*>(name));
  pc.Dos(r);
  return r.carry ? DosFile{} : DosFile{true, r.ax};
}

// True when the close succeeded.
bool Close(platform::Pc& pc, DosFile file) {
  platform::Registers r;
  r.ax = kDosClose;
  r.bx = file.handle;
  pc.Dos(r);
  return !r.carry;
}

bool FileExists(platform::Pc& pc, const char* name) {
  const DosFile file = OpenForReading(pc, name);
  if (file.open) Close(pc, file);
  return file.open;
}

void CheckVga(Program& program) {
  platform::Registers r;
  r.ax = kBiosDisplayCombination;
  program.pc.VideoBios(r);
  if (r.al() == kVgaAnswer) return;
  PrintString(program.pc, kNoVga);
  program.ExitAtOnce(1);
}

void UnpackModules(Program& program) {
  SetTextMode(program.pc);
  PrintString(program.pc, "\r\nUnpacking MODULES....");
  program.archive.ExtractPiece(program.issue.resources.module1, music::kModule1File);
  program.archive.ExtractPiece(program.issue.resources.module2, music::kModule2File);
  PrintString(program.pc, " OK!\r\n");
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
  platform::Registers r;
  r.ax = kDosCreate;
  r.cx = kArchiveAttribute;
  r.dsdx = reinterpret_cast<uint8_t*>(const_cast<char*>(kSettingsFile));
  program.pc.Dos(r);
  if (r.carry)
    program.Fail(std::string("cannot create ") + kSettingsFile + ": " + archive::DosErrorText(r.ax));
  const DosFile file{true, r.ax};

  r = platform::Registers{};
  r.ax = kDosWrite;
  r.bx = file.handle;
  r.cx = static_cast<uint16_t>(bytes.size());
  r.dsdx = bytes.data();
  program.pc.Dos(r);
  std::string failure;
  if (r.carry) {
    failure = archive::DosErrorText(r.ax);
  } else if (r.ax != bytes.size()) {
    failure = "the disk is full";
  }
  // Closed either way: after a failed write DOS drops the new file.
  r = platform::Registers{};
  r.ax = kDosClose;
  r.bx = file.handle;
  program.pc.Dos(r);
  if (failure.empty() && r.carry) failure = archive::DosErrorText(r.ax);
  if (!failure.empty()) program.Fail(std::string("cannot write ") + kSettingsFile + ": " + failure);
}

void ChooseChipset(Program& program) {
  const uint8_t chipsetId = display::ChipsetSetup(program.pc);
  program.banks.SetChipsetId(chipsetId);
  const display::ChipsetEntry& row = display::kChipsetTable[chipsetId];
  program.banks.SetModeWords({row.modeWord640x480, row.modeWord640x400, row.modeWord800x600});
}

void FirstRunSetup(Program& program) {
  platform::Pc& pc = program.pc;
  SetTextMode(pc);
  PrintString(pc, kBanner);
  for (;;) {
    const auto scanCode = static_cast<uint8_t>(WaitForKey(pc) >> 8);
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
  SetTextMode(pc);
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
  const DosFile file = OpenForReading(program.pc, kSettingsFile);
  if (!file.open) return false;
  std::array<uint8_t, kConfigRecordBytes> bytes{};
  platform::Registers r;
  r.ax = kDosRead;
  r.bx = file.handle;
  r.cx = static_cast<uint16_t>(bytes.size());
  r.dsdx = bytes.data();
  program.pc.Dos(r);
  const bool whole = !r.carry && r.ax == bytes.size();
  Close(program.pc, file);
  if (!whole) return false;
  record = UnpackConfigRecord(bytes);
  return record.chipsetId < display::kChipsetCount;
}

}  // namespace

void LoadSettings(Program& program) {
  ConfigRecord record;
  if (!ReadSettings(program, record)) {
    FirstRunSetup(program);
    return;
  }
  ApplyRecord(program, record);
  program.music.musicPlaying = 0;
  CheckVga(program);
  if (!FileExists(program.pc, music::kModule1File) || !FileExists(program.pc, music::kModule2File))
    UnpackModules(program);
}

}  // namespace vk
