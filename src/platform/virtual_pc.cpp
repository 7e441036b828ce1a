/*
 * Joins the card, memory, BIOS services, drivers and DOS into one machine and hands calls to the
 * part that answers them. The program side comes in through ports, memory and register calls, the
 * host side through frames, keys and mouse moves, and both work on the same member objects. Status
 * reads and pauses also use the host's clock and idling.
 */
#include "platform/virtual_pc.h"

#include "platform/card/frame_renderer.h"
#include "platform/card/retrace.h"
#include "platform/player/player_factory.h"

namespace vk::platform {

namespace {

constexpr uint16_t kInterruptMask = 0x21;  // the primary interrupt controller's mask

}  // namespace

// Members are built in the header's order, not this list's, so the header must keep the card
// before the memory and the video BIOS, and the files before DOS. The player comes last because it
// receives the whole machine. The file store pointer is dereferenced here and must not be null.
VirtualPc::VirtualPc(Host& host, MachineConfig config)
    : host_(host),
      card_(config.card, config.videoMemoryBytes),
      memory_(card_),
      videoBios_(card_, config.vesaBios, config.vgaPresent),
      keyboard_(host),
      mouse_(host, config.mousePresent),
      xms_(memory_, config.xmsPresent, config.xmsFreeKb),
      files_(config.directory, *config.fileStore),
      dos_(files_, card_.Text(), config.messages),
      player_(player::MakeSoundPlayer({host, *this})) {}

VirtualPc::~VirtualPc() = default;

uint8_t VirtualPc::ReadPort(uint16_t port) {
  if (port == card_.InputStatusPort()) {
    // A read that finds the signal as the last one left it is a wait for its
    // change: sleep until then instead of spinning.
    const int hz = card_.RefreshHz();
    uint8_t status = InputStatus(host_.NowUs(), hz);
    if (status == lastInputStatus_) {
      // If the host wakes early, the status worked out again is still the old one; it is returned
      // as it is, and the next equal read sleeps again.
      host_.Idle(NextRetraceChangeUs(host_.NowUs(), hz));
      status = InputStatus(host_.NowUs(), hz);
    }
    lastInputStatus_ = status;
    return status;
  }
  return card_.In8(port);
}

void VirtualPc::WritePort(uint16_t port, uint8_t value) {
  if (port == kInterruptMask) return;  // the host's sound needs no interrupt lines
  card_.Out8(port, value);
}

uint8_t VirtualPc::In8(uint16_t port) {
  return ReadPort(port);
}

uint16_t VirtualPc::In16(uint16_t port) {
  // The low byte is read in a statement of its own, since a read can sleep and the operands of |
  // have no fixed order.
  const uint8_t low = ReadPort(port);
  return static_cast<uint16_t>(low | (ReadPort(static_cast<uint16_t>(port + 1)) << 8));
}

void VirtualPc::Out8(uint16_t port, uint8_t value) {
  WritePort(port, value);
}

void VirtualPc::Out16(uint16_t port, uint16_t value) {
  // Low byte first, as an index and data port pair needs: Out16(0x3C4, 0x0F02) selects index 02h,
  // then writes 0Fh to 3C5h.
  WritePort(port, static_cast<uint8_t>(value));
  WritePort(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t VirtualPc::Peek(uint16_t segment, uint16_t offset) {
  uint8_t value = 0;
  memory_.Peek(segment, offset, {&value, 1});
  return value;
}

void VirtualPc::Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  memory_.Poke(segment, offset, {&value, 1});
}

void VirtualPc::PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, size_t count) {
  memory_.Poke(segment, offset, {bytes, count});
}

void VirtualPc::PeekBlock(uint16_t segment, uint16_t offset, uint8_t* bytes, size_t count) {
  memory_.Peek(segment, offset, {bytes, count});
}

uint8_t* VirtualPc::Conventional(uint16_t segment, uint16_t offset, size_t count) {
  return memory_.Conventional(segment, offset, count);
}

void VirtualPc::VideoBios(Registers& r) {
  videoBios_.Call(r);
}
void VirtualPc::KeyboardBios(Registers& r) {
  keyboard_.Call(r);
}
void VirtualPc::MouseDriver(Registers& r) {
  mouse_.Call(r);
}
void VirtualPc::Multiplex(Registers& r) {
  xms_.Multiplex(r);
}
void VirtualPc::XmsDriver(Registers& r) {
  xms_.Call(r);
}
void VirtualPc::Dos(Registers& r) {
  dos_.Call(r);
}

void VirtualPc::Pause(uint32_t microseconds) {
  // The loop below tolerates an Idle that returns early; a pause of 0 returns at once.
  const uint64_t untilUs = host_.NowUs() + microseconds;
  while (host_.NowUs() < untilUs) host_.Idle(untilUs);
}

SoundPlayer& VirtualPc::Player() {
  return *player_;
}

void VirtualPc::RenderFrame(Frame& out) {
  platform::RenderFrame(card_, out);
}
std::string VirtualPc::TextScreenUtf8() const {
  return card_.Text().Utf8();
}
int VirtualPc::RefreshHz() const {
  return card_.RefreshHz();
}
void VirtualPc::PressKey(uint8_t scanCode, uint8_t ascii) {
  keyboard_.Press(scanCode, ascii);
}
void VirtualPc::MoveMouse(int x, int y) {
  mouse_.Move(x, y);
}
void VirtualPc::SetMouseButtons(uint8_t buttons) {
  mouse_.SetButtons(buttons);
}

}  // namespace vk::platform
