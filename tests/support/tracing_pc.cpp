/*
 * Passes port writes and interrupt calls on to another Pc and records them first. WritesTo and
 * CallsOf search those records afterwards.
 */
#include "support/tracing_pc.h"

#include <utility>

namespace vk::test {

void TracingPc::Out8(uint16_t port, uint8_t value) {
  if (recording) portWrites.push_back({port, value, false});
  inner_.Out8(port, value);
}

void TracingPc::Out16(uint16_t port, uint16_t value) {
  if (recording) portWrites.push_back({port, value, true});
  inner_.Out16(port, value);
}

void TracingPc::Forward(Service service, platform::Registers& r) {
  // Copied before the call, because the service returns its results in the same registers.
  InterruptCall call{service, r, {}};
  // Function 0Bh moves a memory block described by a record at DS:SI. Its 16 bytes are copied, as
  // the program may reuse that memory later.
  if (service == Service::XmsDriver && r.ah() == 0x0B && r.dssi != nullptr) {
    call.xmsMoveRecord.assign(r.dssi, r.dssi + 16);
  }
  // Runs even when recording is off, and before the service can change anything.
  if (beforeCall) beforeCall(call);
  if (recording) calls.push_back(std::move(call));
  switch (service) {
    case Service::VideoBios:
      inner_.VideoBios(r);
      break;
    case Service::KeyboardBios:
      inner_.KeyboardBios(r);
      break;
    case Service::MouseDriver:
      inner_.MouseDriver(r);
      break;
    case Service::Multiplex:
      inner_.Multiplex(r);
      break;
    case Service::XmsDriver:
      inner_.XmsDriver(r);
      break;
    case Service::Dos:
      inner_.Dos(r);
      break;
  }
}

std::vector<uint8_t> TracingPc::WritesTo(uint16_t port) const {
  std::vector<uint8_t> values;
  for (const PortWrite& w : portWrites) {
    if (w.port == port) values.push_back(static_cast<uint8_t>(w.value));
    // A 16-bit write reaches two ports: 0F02h to 3C4h counts as 02 for 3C4h and 0F for 3C5h.
    if (w.wide && w.port + 1 == port) values.push_back(static_cast<uint8_t>(w.value >> 8));
  }
  return values;
}

std::vector<platform::Registers> TracingPc::CallsOf(Service service, uint16_t ax) const {
  std::vector<platform::Registers> found;
  for (const InterruptCall& c : calls) {
    // Compares AX as it was on entry, not the result.
    if (c.service == service && c.in.ax == ax) found.push_back(c.in);
  }
  return found;
}

}  // namespace vk::test
