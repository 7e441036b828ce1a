#pragma once
// The universal SVGA card: VGA registers, DAC, banked window, text screen and
// video BIOS ROM behind the I/O ports and memory the program uses.

#include <array>
#include <cstdint>
#include <span>

#include "platform/card/bank_decoder.h"
#include "platform/card/card_profile.h"
#include "platform/card/card_registers.h"
#include "platform/card/dac.h"
#include "platform/card/text_screen.h"
#include "platform/card/video_memory.h"
#include "platform/card/video_mode.h"

namespace vk::platform {

inline constexpr uint32_t kWindowBytes = 0x10000;
inline constexpr uint32_t kMinimumVideoMemoryBytes = 512 * 1024;

class VideoCard {
 public:
  VideoCard(CardProfile profile, uint32_t memoryBytes);

  // The card's ports, except Input Status 1, which the machine answers from
  // its clock (InputStatusPort).
  uint8_t In8(uint16_t port);
  void Out8(uint16_t port, uint8_t value);
  // 3DAh, or 3BAh while Miscellaneous Output selects mono addressing.
  [[nodiscard]] uint16_t InputStatusPort() const;

  // The 64 KB window at A000h, through the current bank; `offset` + size
  // stays within the window.
  void ReadWindowBlock(uint16_t offset, std::span<uint8_t> out) const;
  void WriteWindowBlock(uint16_t offset, std::span<const uint8_t> in);

  [[nodiscard]] uint8_t ReadRom(uint32_t offset) const {
    return offset < rom_.size() ? rom_[offset] : uint8_t{0xFF};
  }

  // What the BIOS does at a mode set: the DAC's default colours, the window
  // back at the start of memory, the memory cleared unless told not to, and in
  // text mode a blank screen with the cursor home.
  void SetMode(VideoMode mode, bool clearMemory);
  void SetRefresh(bool on);
  // VESA window A position, in 4 KB units.
  void SetVesaWindow(uint16_t position);

  [[nodiscard]] VideoMode Mode() const { return mode_; }
  [[nodiscard]] bool RefreshOn() const { return refreshOn_; }
  [[nodiscard]] int RefreshHz() const { return GeometryOf(mode_).refreshHz; }
  [[nodiscard]] const VideoMemory& Memory() const { return memory_; }
  [[nodiscard]] const platform::Dac& Dac() const { return dac_; }
  [[nodiscard]] const CardRegisters& Registers() const { return registers_; }
  // The family whose registers decide the bank now, and where the window starts.
  [[nodiscard]] BankMethod Method() const { return method_; }
  [[nodiscard]] uint32_t WindowBase() const;
  [[nodiscard]] const TextScreen& Text() const { return text_; }
  TextScreen& Text() { return text_; }
  // Grows with every change of what a frame shows: the memory, the DAC, the
  // text screen, the mode, the refresh. The same count, the same frame.
  [[nodiscard]] uint64_t ScreenChanges() const {
    return memory_.Changes() + dac_.Changes() + text_.Changes() + modeChanges_;
  }

 private:
  void WriteIndexed(RegisterFile file, IndexedRegisters& registers, uint8_t value);
  void Decode(std::optional<BankMethod> method);
  [[nodiscard]] uint16_t CrtcIndexPort() const;

  CardProfile profile_;
  VideoMemory memory_;
  platform::Dac dac_;
  CardRegisters registers_;
  TextScreen text_;
  std::array<uint8_t, kVideoBiosRomBytes> rom_;
  VideoMode mode_ = VideoMode::Text80x25;
  bool refreshOn_ = true;
  BankMethod method_ = BankMethod::None;
  uint32_t windowBase_ = 0;
  uint64_t modeChanges_ = 0;
};

}  // namespace vk::platform
