#pragma once
// What the virtual PC offers a host: the picture the monitor shows, the text
// screen, and the keyboard and mouse to feed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::platform {

// One displayed frame: palette indices and the DAC's colours (8 bits per
// component). 640 x 480 in the SVGA modes, 320 x 200 in mode 13h, 640 x 400
// for the 80 x 25 text screen (9-pixel-wide cells are not modelled). A host
// shows every frame at 4:3. Refresh off gives an all-black frame.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};
  friend bool operator==(const Frame&, const Frame&) = default;
};

class MachineIo {
 public:
  virtual ~MachineIo() = default;

  virtual void RenderFrame(Frame& out) = 0;
  // A count that grows whenever what RenderFrame would give changes: while
  // it stands still, the last frame rendered is still the picture.
  [[nodiscard]] virtual uint64_t ScreenChanges() const = 0;
  // The 80 x 25 text screen as 25 lines of UTF-8 (code page 437), trailing
  // blanks kept, each line ended by '\n'.
  [[nodiscard]] virtual std::string TextScreenUtf8() const = 0;
  // Vertical refresh of the current mode: 60 Hz at 640 x 480, 70 Hz in text
  // mode and mode 13h. Retraces begin at whole multiples of the period.
  [[nodiscard]] virtual int RefreshHz() const = 0;

  // A key press as the keyboard BIOS queues it.
  virtual void PressKey(uint8_t scanCode, uint8_t ascii) = 0;
  // Absolute mouse position in 640 x 480 pixels and the button bits
  // (bit 0 left, bit 1 right). The driver keeps twice the pixel position,
  // held inside its ranges.
  virtual void MoveMouse(int x, int y) = 0;
  virtual void SetMouseButtons(uint8_t buttons) = 0;
};

}  // namespace vk::platform
