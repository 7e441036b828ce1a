#pragma once
// A machine that is only its video card, for tests that look into the card
// itself (its bank, memory, DAC and text screen): the card's ports, its BIOS,
// and the memory map that puts its window at A000h and its text at B800h.
// The other services are not there; a call to one throws.

#include <cstddef>
#include <cstdint>

#include "platform/api/pc.h"
#include "platform/card/video_card.h"
#include "platform/memory_map.h"
#include "platform/video_bios.h"
#include "platform/virtual_pc.h"

namespace vk::test {

class CardPc final : public platform::Pc {
 public:
  // Takes the card's part of `config`: the profile, the memory, the BIOSes.
  explicit CardPc(const platform::MachineConfig& config = {});

  [[nodiscard]] const platform::VideoCard& Card() const { return card_; }

  uint8_t In8(uint16_t port) override { return card_.In8(port); }
  void Out8(uint16_t port, uint8_t value) override { card_.Out8(port, value); }
  uint16_t In16(uint16_t port) override;
  void Out16(uint16_t port, uint16_t value) override;
  uint8_t Peek(uint16_t segment, uint16_t offset) override;
  void Poke(uint16_t segment, uint16_t offset, uint8_t value) override;
  void PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, size_t count) override;
  void PeekBlock(uint16_t segment, uint16_t offset, uint8_t* bytes, size_t count) override;
  uint8_t* Conventional(uint16_t segment, uint16_t offset, size_t count) override;
  void VideoBios(platform::Registers& r) override { bios_.Call(r); }
  void KeyboardBios(platform::Registers& r) override;
  void MouseDriver(platform::Registers& r) override;
  void Multiplex(platform::Registers& r) override;
  void XmsDriver(platform::Registers& r) override;
  void Dos(platform::Registers& r) override;
  void Pause(uint32_t microseconds) override;
  platform::SoundPlayer& Player() override;

 private:
  platform::VideoCard card_;
  platform::MemoryMap memory_{card_};
  platform::VideoBios bios_;
};

}  // namespace vk::test
