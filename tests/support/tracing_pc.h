#pragma once
// A Pc that passes every call on to another one and keeps a log of what the
// program sent: port writes in order, software-interrupt calls with their
// registers as given, and the time asked for in pauses. Tests put it between
// the program and a VirtualPc to check register sequences.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/api/pc.h"

namespace vk::test {

struct PortWrite {
  uint16_t port = 0;
  uint16_t value = 0;
  bool wide = false;  // a 16-bit write
  bool operator==(const PortWrite&) const = default;
};

enum class Service { VideoBios, KeyboardBios, MouseDriver, Multiplex, XmsDriver, Dos };

struct InterruptCall {
  Service service = Service::VideoBios;
  platform::Registers in;              // as the program filled them
  std::vector<uint8_t> xmsMoveRecord;  // the 16 bytes at DS:SI of an XMS move
};

class TracingPc : public platform::Pc {
 public:
  explicit TracingPc(platform::Pc& inner) : inner_(inner) {}

  std::vector<PortWrite> portWrites;
  std::vector<InterruptCall> calls;
  uint64_t pausedUs = 0;
  // Off: calls pass on unrecorded (for benchmarks).
  bool recording = true;
  // Runs before each software-interrupt call is passed on: a test's chance
  // to look at the machine at a known point of the program.
  std::function<void(const InterruptCall&)> beforeCall;

  void Clear() {
    portWrites.clear();
    calls.clear();
    pausedUs = 0;
  }
  // The bytes written to one port, in order (16-bit writes split as the
  // processor splits them).
  [[nodiscard]] std::vector<uint8_t> WritesTo(uint16_t port) const;
  // The calls of one service whose AX is `ax`.
  [[nodiscard]] std::vector<platform::Registers> CallsOf(Service service, uint16_t ax) const;

  uint8_t In8(uint16_t port) override { return inner_.In8(port); }
  void Out8(uint16_t port, uint8_t value) override;
  uint16_t In16(uint16_t port) override { return inner_.In16(port); }
  void Out16(uint16_t port, uint16_t value) override;
  uint8_t Peek(uint16_t segment, uint16_t offset) override { return inner_.Peek(segment, offset); }
  void Poke(uint16_t segment, uint16_t offset, uint8_t value) override {
    inner_.Poke(segment, offset, value);
  }
  void PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, size_t count) override {
    inner_.PokeBlock(segment, offset, bytes, count);
  }
  void PeekBlock(uint16_t segment, uint16_t offset, uint8_t* bytes, size_t count) override {
    inner_.PeekBlock(segment, offset, bytes, count);
  }
  uint8_t* Conventional(uint16_t segment, uint16_t offset, size_t count) override {
    return inner_.Conventional(segment, offset, count);
  }
  void VideoBios(platform::Registers& r) override { Forward(Service::VideoBios, r); }
  void KeyboardBios(platform::Registers& r) override { Forward(Service::KeyboardBios, r); }
  void MouseDriver(platform::Registers& r) override { Forward(Service::MouseDriver, r); }
  void Multiplex(platform::Registers& r) override { Forward(Service::Multiplex, r); }
  void XmsDriver(platform::Registers& r) override { Forward(Service::XmsDriver, r); }
  void Dos(platform::Registers& r) override { Forward(Service::Dos, r); }
  void Pause(uint32_t microseconds) override {
    if (recording) pausedUs += microseconds;
    inner_.Pause(microseconds);
  }
  platform::SoundPlayer& Player() override { return inner_.Player(); }

 private:
  void Forward(Service service, platform::Registers& r);

  platform::Pc& inner_;
};

}  // namespace vk::test
