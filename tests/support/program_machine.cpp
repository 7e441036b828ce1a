/*
 * Puts the program on a virtual PC and reads back what it displayed. Start writes the fixture's
 * executable, and StartWith makes the program, gives it a chipset and clears the trace. The
 * inspection methods use the machine directly instead of the tracing Pc, so they add nothing to
 * the trace; VideoMemory needs a started program for its chipset number.
 */
#include "support/program_machine.h"

#include <utility>

#include "display/bank_switch.h"
#include "display/chipset_table.h"

namespace vk::test {

namespace {

platform::MachineConfig Around(platform::MachineConfig config, const std::filesystem::path& directory,
                               std::ostream& messages) {
  config.directory = directory;
  config.messages = &messages;
  return config;
}

}  // namespace

ProgramMachine::ProgramMachine(platform::MachineConfig config)
    : machine(host, Around(std::move(config), directory.path, messages)) {}

Program& ProgramMachine::Start(uint8_t chipsetId) {
  issue.WriteExecutable(directory.path);
  return StartWith(issue.Data(), chipsetId);
}

Program& ProgramMachine::StartWith(const data::IssueData& builtIssue, uint8_t chipsetId) {
  program_ = std::make_unique<Program>(pc, builtIssue);
  // `chipsetId` indexes the table unchecked.
  const auto& row = display::kChipsetTable[chipsetId];
  program_->banks.SetChipsetId(chipsetId);
  program_->banks.SetModeWords({row.modeWord640x480, row.modeWord640x400, row.modeWord800x600});
  pc.Clear();
  return *program_;
}

std::vector<uint8_t> ProgramMachine::VideoMemory() {
  std::vector<uint8_t> memory(display::kVideoMemoryBytes);
  for (uint8_t bank = 0; bank < display::kVideoMemoryBanks; ++bank) {
    display::SwitchBank(machine, program_->banks.ChipsetId(), bank);
    machine.PeekBlock(platform::kVideoWindowSegment, 0, memory.data() + bank * display::kBankBytes,
                      display::kBankBytes);
  }
  // The loop left the last bank selected behind the program's back; without this, its cached bank
  // number could suppress a switch it needs.
  program_->banks.InvalidateBank();
  return memory;
}

std::array<uint8_t, 768> ProgramMachine::Dac() {
  std::array<uint8_t, 768> dac{};
  // One index is enough: the DAC moves to the next entry after every third data read.
  machine.Out8(display::kDacReadIndex, 0);
  for (uint8_t& value : dac) value = machine.In8(display::kDacData);
  return dac;
}

platform::Frame ProgramMachine::Frame() {
  platform::Frame frame;
  machine.RenderFrame(frame);
  return frame;
}

}  // namespace vk::test
