/*
 * Passes port, memory and video BIOS calls to a real card, and throws for every other service of a
 * Pc. Bytes and blocks share one path through the memory map, which reaches the same card as the
 * ports and the BIOS, so a change made by one is seen by the others.
 */
#include "support/card_pc.h"

#include <stdexcept>
#include <string>

namespace vk::test {

namespace {

// Being noreturn lets Player() end without a return, though it has no player to refer to.
[[noreturn]] void Missing(const char* service) {
  throw std::logic_error(std::string("a machine of its card alone has no ") + service);
}

}  // namespace

CardPc::CardPc(const platform::MachineConfig& config)
    : card_(config.card, config.videoMemoryBytes), bios_(card_, config.vesaBios, config.vgaPresent) {}

// The low port is read in its own statement because the operands of | have no fixed order, and
// reading a port can change the card's state.
uint16_t CardPc::In16(uint16_t port) {
  const uint8_t low = card_.In8(port);
  return static_cast<uint16_t>(low | (card_.In8(static_cast<uint16_t>(port + 1)) << 8));
}

// Low byte first, as index and data pairs need: 0F02h to port 3C4h selects register 02h, then
// writes 0Fh at 3C5h.
void CardPc::Out16(uint16_t port, uint16_t value) {
  card_.Out8(port, static_cast<uint8_t>(value));
  card_.Out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t CardPc::Peek(uint16_t segment, uint16_t offset) {
  uint8_t value = 0;
  PeekBlock(segment, offset, &value, 1);
  return value;
}

void CardPc::Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  PokeBlock(segment, offset, &value, 1);
}

void CardPc::PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, size_t count) {
  memory_.Poke(segment, offset, {bytes, count});
}

void CardPc::PeekBlock(uint16_t segment, uint16_t offset, uint8_t* bytes, size_t count) {
  memory_.Peek(segment, offset, {bytes, count});
}

uint8_t* CardPc::Conventional(uint16_t segment, uint16_t offset, size_t count) {
  return memory_.Conventional(segment, offset, count);
}

void CardPc::KeyboardBios(platform::Registers&) {
  Missing("keyboard BIOS");
}
void CardPc::MouseDriver(platform::Registers&) {
  Missing("mouse driver");
}
void CardPc::Multiplex(platform::Registers&) {
  Missing("multiplex interrupt");
}
void CardPc::XmsDriver(platform::Registers&) {
  Missing("XMS driver");
}
void CardPc::Dos(platform::Registers&) {
  Missing("DOS");
}
void CardPc::Pause(uint32_t) {
  Missing("clock");
}
platform::SoundPlayer& CardPc::Player() {
  Missing("sound player");
}

}  // namespace vk::test
