/*
 * Wraps DOS calls: each function loads the function number and arguments into fresh registers, and
 * the file calls pass through Answer, which turns the carry flag and AX into a DosAnswer. Names
 * are first copied into a zero-terminated buffer. Terminate leaves by throwing ProgramExit, so
 * callers must let that exception through.
 */
#include "services/dos_calls.h"

#include <algorithm>
#include <array>

#include "platform/api/termination.h"

namespace vk::services {

namespace {

constexpr uint16_t kPrintString = 0x0900;
constexpr uint16_t kCreate = 0x3C00;
constexpr uint16_t kOpenForReading = 0x3D00;
constexpr uint16_t kClose = 0x3E00;
constexpr uint16_t kRead = 0x3F00;
constexpr uint16_t kWrite = 0x4000;
constexpr uint16_t kSeek = 0x4200;  // the origin in AL
constexpr uint16_t kResizeBlock = 0x4A00;
constexpr uint16_t kTerminate = 0x4C00;  // the exit code in AL
constexpr size_t kMaxFileNameBytes = 12;

// A DOS name as the calls take it: zero-terminated, in a buffer of its own.
using DosName = std::array<uint8_t, kMaxFileNameBytes + 1>;

// The array starts as zeros and at most 12 of its 13 bytes are filled, so a terminator remains
// even when a longer name is cut.
DosName MakeDosName(std::string_view name) {
  DosName out{};
  std::copy_n(name.begin(), std::min(name.size(), kMaxFileNameBytes), out.begin());
  return out;
}

// AX has two meanings: with carry set it is the error code, otherwise the result. Splitting them
// here keeps callers from taking an error for a handle or a count.
DosAnswer Answer(platform::Pc& pc, platform::Registers& r) {
  pc.Dos(r);
  if (r.carry) return {false, 0, r.ax};
  return {true, r.ax, 0};
}

}  // namespace

DosAnswer OpenForReading(platform::Pc& pc, std::string_view name) {
  const DosName dosName = MakeDosName(name);
  platform::Registers r;
  r.ax = kOpenForReading;
  r.dsdx = dosName.data();
  return Answer(pc, r);
}

DosAnswer Create(platform::Pc& pc, std::string_view name) {
  const DosName dosName = MakeDosName(name);
  platform::Registers r;
  r.ax = kCreate;
  r.cx = kArchiveAttribute;
  r.dsdx = dosName.data();
  return Answer(pc, r);
}

DosAnswer Read(platform::Pc& pc, uint16_t handle, std::span<uint8_t> buffer) {
  platform::Registers r;
  r.ax = kRead;
  r.bx = handle;
  // The count travels in CX, so one call covers at most 65,535 bytes.
  r.cx = static_cast<uint16_t>(buffer.size());
  r.dsdxBuffer = buffer.data();
  return Answer(pc, r);
}

DosAnswer Write(platform::Pc& pc, uint16_t handle, std::span<const uint8_t> bytes) {
  platform::Registers r;
  r.ax = kWrite;
  r.bx = handle;
  r.cx = static_cast<uint16_t>(bytes.size());
  r.dsdx = bytes.data();
  return Answer(pc, r);
}

DosAnswer Close(platform::Pc& pc, uint16_t handle) {
  platform::Registers r;
  r.ax = kClose;
  r.bx = handle;
  return Answer(pc, r);
}

// On success the answer's value is AX, which is only the low half of the new position.
DosAnswer Seek(platform::Pc& pc, uint16_t handle, SeekOrigin origin, int32_t distance) {
  platform::Registers r;
  r.ax = kSeek | static_cast<uint8_t>(origin);
  r.bx = handle;
  // The signed distance is split over CX:DX: -5000 is FFFFEC78h, giving CX FFFFh and DX EC78h.
  r.cx = static_cast<uint16_t>(static_cast<uint32_t>(distance) >> 16);
  r.dx = static_cast<uint16_t>(distance);
  return Answer(pc, r);
}

void ResizeProgramBlock(platform::Pc& pc, uint16_t paragraphs) {
  platform::Registers r;
  r.ax = kResizeBlock;
  r.bx = paragraphs;
  pc.Dos(r);
}

void PrintString(platform::Pc& pc, std::string_view text) {
  // Function 09h prints up to the first '$', so one inside the text would end it early.
  std::string dollarEnded(text);
  dollarEnded += '$';
  platform::Registers r;
  r.ax = kPrintString;
  r.dsdx = reinterpret_cast<const uint8_t*>(dollarEnded.data());
  pc.Dos(r);
}

void Terminate(platform::Pc& pc, int code) {
  platform::Registers r;
  // DOS gets the low byte only, while the exception carries the whole code.
  r.ax = static_cast<uint16_t>(kTerminate | (code & 0xFF));
  pc.Dos(r);
  throw platform::ProgramExit{code};  // DOS does not return from 4Ch
}

std::string DosErrorText(uint16_t code) {
  switch (code) {
    case 0x02:
      return "file not found";
    case 0x03:
      return "path not found";
    case 0x04:
      return "too many open files";
    case 0x05:
      return "access denied";
    case 0x1D:
      return "write fault";
    case 0x27:
      return std::string(kDiskFullText);
    default:
      return "DOS error " + std::to_string(code);
  }
}

}  // namespace vk::services
