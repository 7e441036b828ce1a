/*
 * Drives the program on a virtual machine with input from a queue of steps. Then, Wait, Until and
 * When only append to steps_. The onIdle hook set in the constructor tries the front step at each
 * plain poll and drops it once it returns true, so no more than one step passes per poll. A test
 * therefore lays out its steps before the call that polls for them. A poll budget stops a run that
 * makes no progress, through an exception that Run turns into kScriptRanOut.
 */
#include "support/menu_machine.h"

#include <algorithm>
#include <fstream>

#include "data/menu_palette.h"
#include "display/chipset_table.h"
#include "display/video_mode.h"
#include "main/config_record.h"
#include "menu/hit_test.h"
#include "support/mouse_replay.h"

namespace vk::test {

namespace {

// Far more than any step waits for.
constexpr int kPollsPerStep = 100'000;

struct ScriptRanOut {};

}  // namespace

MenuMachine::MenuMachine() {
  for (size_t i = 0; i < issue.buttonBitmaps.size(); ++i) {
    // Integer division turns the byte index into the image number: at 3,800 bytes an image, byte
    // 3,800 gives 1 and so colour 201.
    issue.buttonBitmaps[i] = static_cast<uint8_t>(kButtonImageColour + i / data::kButtonBitmapBytes);
  }
  std::fill(issue.arrowPointer.begin(), issue.arrowPointer.end(), kArrowColour);
  std::fill(issue.diskPointer.begin(), issue.diskPointer.end(), kDiskColour);
  issue.arrowPointer[15] = 0;
  issue.diskPointer[15] = 0;
  std::vector<uint8_t> background(kBackgroundPixels);
  // The values run from 1 to 7 and must match BackgroundAt. As 640 % 7 is 3, each row starts three
  // values further on, so a copy that is one line off differs.
  for (size_t i = 0; i < background.size(); ++i) background[i] = static_cast<uint8_t>(i % 7 + 1);
  issue.SetBackground(background);
  host.onIdle = [this] {
    if (host.idleUntilUs != 0) return;  // steps wait for the program to look at its input
    // The count restarts only when a step passes, so it limits both one stubborn condition and the
    // polling after the last step.
    if (++pollsOnThisStep_ > kPollsPerStep) throw ScriptRanOut{};
    if (steps_.empty() || !steps_.front()()) return;
    // Removed only after it has run, because the step is called in place in the queue.
    steps_.pop_front();
    pollsOnThisStep_ = 0;
  };
}

void MenuMachine::AddStartUpPieces() {
  uint32_t seed = 100;
  // AddPiece's offset goes straight into the resource table, so all this has to happen before
  // Start writes the executable.
  for (auto [image, offset] : {std::pair{&splash, &issue.resources.splashPicture},
                               {&title, &issue.resources.titlePicture},
                               {&info, &issue.resources.infoPicture},
                               {&musicMenu, &issue.resources.musicMenuPicture},
                               {&closing, &issue.resources.exitPicture}}) {
    *image = PatternImage(640, 480, seed++);
    *offset = issue.AddPiece(WritePcx(*image));
  }
  const std::vector<uint8_t> module(2000, 0x11);
  issue.resources.module1 = issue.AddPiece(module);
  issue.resources.module2 = issue.AddPiece(module);
  WriteSettings();
}

void MenuMachine::WriteSettings() {
  // This index and chipsetId below have to name the same chipset, or the mode words would belong
  // to another method.
  const auto& vesa = display::kChipsetTable[1];
  const auto settings = PackConfigRecord({.musicEnabled = 0,
                                          .chipsetId = 1,
                                          .modeWord640x480 = vesa.modeWord640x480,
                                          .modeWord640x400 = vesa.modeWord640x400,
                                          .modeWord800x600 = vesa.modeWord800x600});
  std::ofstream out(directory.path / "VELKOR#4.CFG", std::ios::binary);
  out.write(reinterpret_cast<const char*>(settings.data()), static_cast<std::streamsize>(settings.size()));
}

int MenuMachine::Run(const data::IssueData* builtIssue) {
  Program& p = builtIssue ? StartWith(*builtIssue) : Start();
  try {
    p.Run();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const ScriptRanOut&) {
    return kScriptRanOut;
  }
}

MenuMachine& MenuMachine::When(std::function<bool()> condition, std::function<void()> step) {
  // Condition and step share one entry. Until followed by Then would run the step a poll later.
  steps_.push_back([condition = std::move(condition), step = std::move(step)] {
    if (!condition()) return false;
    step();
    return true;
  });
  return *this;
}

bool MenuMachine::WaitingPictureShown() {
  // The cursor level is rebuilt from the traced mouse calls, so it needs a trace kept since the
  // last reset; StartInMenuMode clears it after InitMouse.
  return PictureShown() && MouseReplay(pc).Driver().CursorLevel() < 0;
}

bool MenuMachine::PictureShown() {
  const menu::PointerFlags& flags = program().pointerFlags;
  return flags.clickAnywhere && flags.pointerFrozen;
}

bool MenuMachine::MenuShown() {
  const menu::PointerFlags& flags = program().pointerFlags;
  // Comparing the whole DAC keeps a half-faded menu from counting as shown.
  return !flags.clickAnywhere && !flags.pointerFrozen && Dac() == data::kMenuPalette;
}

Program& MenuMachine::StartInMenuMode() {
  Program& p = Start(1);
  p.backgroundStore.LoadBackground();
  p.videoMode.SetVideoMode(display::kResolution640x480);
  p.input.InitMouse();
  pc.Clear();
  return p;
}

MenuMachine& MenuMachine::Then(std::function<void()> step) {
  steps_.push_back([step = std::move(step)] {
    step();
    return true;
  });
  return *this;
}

MenuMachine& MenuMachine::Wait(int polls) {
  // Each entry uses up one poll: in Then, Wait(3), Then, the steps run at polls 1 and 5.
  for (int i = 0; i < polls; ++i) steps_.push_back([] { return true; });
  return *this;
}

MenuMachine& MenuMachine::Until(std::function<bool()> condition) {
  steps_.push_back(std::move(condition));
  return *this;
}

MenuMachine& MenuMachine::MoveTo(int x, int y) {
  return Then([this, x, y] { machine.MoveMouse(x, y); });
}

MenuMachine& MenuMachine::Buttons(uint8_t bits) {
  return Then([this, bits] { machine.SetMouseButtons(bits); });
}

MenuMachine& MenuMachine::Key(uint8_t scanCode) {
  return Then([this, scanCode] { machine.PressKey(scanCode, 0); });
}

std::vector<uint8_t> MenuMachine::ButtonPixels(int index) {
  const auto memory = VideoMemory();
  std::vector<uint8_t> pixels;
  for (size_t line = 0; line < data::kButtonHeight; ++line) {
    // Pixel (x, y) lies at y * 640 + x, which holds only in a mode 640 pixels wide.
    const auto from = memory.begin() + (menu::kButtonRowTop + line) * 640 + menu::kButtons[index].left;
    pixels.insert(pixels.end(), from, from + data::kButtonWidth);
  }
  return pixels;
}

std::vector<uint8_t> ButtonImage(int image) {
  return std::vector<uint8_t>(data::kButtonBitmapBytes, static_cast<uint8_t>(kButtonImageColour + image));
}

}  // namespace vk::test
