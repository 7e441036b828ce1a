#include "archive/archive.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "main/program.h"

namespace vk::archive {

namespace {

constexpr uint16_t kDosCreate = 0x3C00;
constexpr uint16_t kDosOpenForReading = 0x3D00;
constexpr uint16_t kDosClose = 0x3E00;
constexpr uint16_t kDosRead = 0x3F00;
constexpr uint16_t kDosWrite = 0x4000;
constexpr uint16_t kDosSeekFromCurrent = 0x4201;
constexpr uint16_t kDosSeekFromEnd = 0x4202;
constexpr uint16_t kArchiveAttribute = 0x20;
constexpr size_t kMaxFileNameBytes = 12;

// A DOS name as the calls take it: zero-terminated, in a buffer of its own.
using DosName = std::array<uint8_t, kMaxFileNameBytes + 1>;

DosName MakeDosName(const char* name) {
  DosName out{};
  std::memcpy(out.data(), name, std::min(std::strlen(name), kMaxFileNameBytes));
  return out;
}

std::string NameText(const DosName& name) {
  return reinterpret_cast<const char*>(name.data());
}

bool Seek(platform::Pc& pc, uint16_t handle, uint16_t function, int32_t distance) {
  platform::Registers r;
  r.ax = function;
  r.bx = handle;
  r.cx = static_cast<uint16_t>(static_cast<uint32_t>(distance) >> 16);
  r.dx = static_cast<uint16_t>(distance);
  pc.Dos(r);
  return !r.carry;
}

bool Close(platform::Pc& pc, uint16_t handle) {
  platform::Registers r;
  r.ax = kDosClose;
  r.bx = handle;
  pc.Dos(r);
  return !r.carry;
}

}  // namespace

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
    default:
      return "DOS error " + std::to_string(code);
  }
}

void Archive::OpenPiece(uint32_t archiveOffset) {
  ClosePiece();
  platform::Pc& pc = program_.pc;
  DosName name = MakeDosName(kProgramFileName);
  platform::Registers r;
  r.ax = kDosOpenForReading;
  r.dsdx = name.data();
  pc.Dos(r);
  if (r.carry) {
    program_.Fail(std::string("cannot open ") + kProgramFileName +
                  " in the current folder: " + DosErrorText(r.ax));
  }
  handle_ = r.ax;
  open_ = true;
  // A file shorter than its archive would otherwise be read from its start.
  const int32_t startFromEnd = program_.issue.resources.archiveStartFromEnd;
  if (!Seek(pc, handle_, kDosSeekFromEnd, startFromEnd)) {
    // DOS reaches no position past 4 GiB: there the file's end is out of reach.
    const bool endInReach = Seek(pc, handle_, kDosSeekFromEnd, 0);
    ClosePiece();
    program_.Fail(std::string(kProgramFileName) +
                  (endInReach ? " is shorter than its archive"
                              : " is 4 GiB or larger: its archive's start lies beyond what DOS reaches"));
  }
  // The archive runs to the end of the file: an offset past that is no piece.
  const int64_t archiveBytes = -static_cast<int64_t>(startFromEnd);
  if (static_cast<int64_t>(archiveOffset) >= archiveBytes) {
    ClosePiece();
    program_.Fail("the piece at archive offset " + std::to_string(archiveOffset) + " lies outside the " +
                  std::to_string(std::max<int64_t>(archiveBytes, 0)) + "-byte archive of " +
                  kProgramFileName);
  }
  SkipForward(archiveOffset);
}

void Archive::ClosePiece() {
  if (!open_) return;
  open_ = false;
  Close(program_.pc, handle_);
}

void Archive::SkipForward(uint32_t bytes) {
  if (!open_) return;
  // Beyond INT32_MAX the distance would turn into a move backwards.
  if (bytes <= static_cast<uint32_t>(INT32_MAX) &&
      Seek(program_.pc, handle_, kDosSeekFromCurrent, static_cast<int32_t>(bytes))) {
    return;
  }
  ClosePiece();
  program_.Fail("cannot move " + std::to_string(bytes) + " bytes on in " + kProgramFileName);
}

uint16_t Archive::ReadArchive(uint8_t* buffer, uint16_t count) {
  if (!open_) return 0;
  platform::Registers r;
  r.ax = kDosRead;
  r.bx = handle_;
  r.cx = count;
  r.dsdx = buffer;
  program_.pc.Dos(r);
  return r.carry ? 0 : r.ax;
}

int Archive::ExplodePiece(const std::function<void(std::span<const uint8_t>)>& write) {
  const dcl::ReadOperation read = [this](std::span<uint8_t> buffer) -> size_t {
    return ReadArchive(buffer.data(), static_cast<uint16_t>(std::min<size_t>(buffer.size(), UINT16_MAX)));
  };
  return exploder_.Explode(read, write);
}

void Archive::ExtractPiece(uint32_t archiveOffset, const char* fileName) {
  platform::Pc& pc = program_.pc;
  OpenPiece(archiveOffset);
  DosName name = MakeDosName(fileName);
  platform::Registers r;
  r.ax = kDosCreate;
  r.cx = kArchiveAttribute;
  r.dsdx = name.data();
  pc.Dos(r);
  if (r.carry) {
    ClosePiece();
    program_.Fail("cannot create " + NameText(name) + ": " + DosErrorText(r.ax));
  }
  const uint16_t output = r.ax;
  // On a failure the output stays open: the machine's DOS discards a created
  // file that was never closed when the program ends, so the file it would
  // have replaced is kept whole.
  const int result = ExplodePiece([&](std::span<const uint8_t> block) {
    platform::Registers w;
    w.ax = kDosWrite;
    w.bx = output;
    w.cx = static_cast<uint16_t>(block.size());
    w.dsdx = const_cast<uint8_t*>(block.data());
    pc.Dos(w);
    if (w.carry || w.ax != block.size()) {
      ClosePiece();
      program_.Fail("cannot write " + NameText(name) + (w.carry ? "" : ": the disk is full"));
    }
  });
  ClosePiece();
  if (result != dcl::ExplodeOk) {
    program_.Fail(
        "the piece for " + NameText(name) + " at archive offset " + std::to_string(archiveOffset) +
        " does not decode: " + std::string(dcl::ExplodeResultName(static_cast<dcl::ExplodeResult>(result))));
  }
  if (!Close(pc, output)) program_.Fail("cannot write " + NameText(name));
}

}  // namespace vk::archive
