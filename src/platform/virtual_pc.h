#pragma once
// The virtual PC: the machine the program runs on, built from the card, the
// BIOS services, the drivers and DOS, on top of a host.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/api/pc.h"
#include "platform/card/card_profile.h"
#include "platform/card/video_card.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/file_store.h"
#include "platform/host.h"
#include "platform/keyboard_bios.h"
#include "platform/machine_io.h"
#include "platform/memory_map.h"
#include "platform/mouse_driver.h"
#include "platform/video_bios.h"
#include "platform/xms_driver.h"

namespace vk::platform {

struct MachineConfig {
  CardProfile card = CardProfile::Vesa;
  bool vesaBios = true;    // a VESA BIOS answers 4F03h/4F01h (window A attributes 07h)
  bool vgaPresent = true;  // INT 10h 1Ah answers AL=1Ah
  bool mousePresent = true;
  bool xmsPresent = true;                   // INT 2Fh 4300h answers AL=80h
  uint32_t videoMemoryBytes = 1024 * 1024;  // at least 512 KB
  uint32_t xmsFreeKb = 16 * 1024;
  std::filesystem::path directory = ".";  // the DOS current directory
  FileStore* fileStore = &LocalFileStore();
  std::ostream* messages = &std::cerr;  // DOS output (print-string, handle 1 and 2) as UTF-8
};

class VirtualPc final : public Pc, public MachineIo {
 public:
  VirtualPc(Host& host, MachineConfig config = {});
  ~VirtualPc() override;
  VirtualPc(const VirtualPc&) = delete;
  VirtualPc& operator=(const VirtualPc&) = delete;

  // Pc
  uint8_t In8(uint16_t port) override;
  void Out8(uint16_t port, uint8_t value) override;
  uint16_t In16(uint16_t port) override;
  void Out16(uint16_t port, uint16_t value) override;
  uint8_t Peek(uint16_t segment, uint16_t offset) override;
  void Poke(uint16_t segment, uint16_t offset, uint8_t value) override;
  void PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, size_t count) override;
  void PeekBlock(uint16_t segment, uint16_t offset, uint8_t* bytes, size_t count) override;
  uint8_t* Conventional(uint16_t segment, uint16_t offset, size_t count) override;
  void VideoBios(Registers& r) override;
  void KeyboardBios(Registers& r) override;
  void MouseDriver(Registers& r) override;
  void Multiplex(Registers& r) override;
  void XmsDriver(Registers& r) override;
  void Dos(Registers& r) override;
  void Pause(uint32_t microseconds) override;
  SoundPlayer& Player() override;

  // MachineIo
  void RenderFrame(Frame& out) override;
  [[nodiscard]] uint64_t ScreenChanges() const override { return card_.ScreenChanges(); }
  [[nodiscard]] std::string TextScreenUtf8() const override;
  [[nodiscard]] int RefreshHz() const override;
  void PressKey(uint8_t scanCode, uint8_t ascii) override;
  void MoveMouse(int x, int y) override;
  void SetMouseButtons(uint8_t buttons) override;

 private:
  void WritePort(uint16_t port, uint8_t value);
  uint8_t ReadPort(uint16_t port);

  Host& host_;
  VideoCard card_;
  MemoryMap memory_;
  platform::VideoBios videoBios_;
  platform::KeyboardBios keyboard_;
  platform::MouseDriver mouse_;
  platform::XmsDriver xms_;
  DosFiles files_;
  platform::Dos dos_;
  uint8_t lastInputStatus_ = 0xFF;       // no read yet
  std::unique_ptr<SoundPlayer> player_;  // made last from the finished machine, and gone first
};

}  // namespace vk::platform
