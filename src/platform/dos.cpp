/*
 * Dispatches a DOS call on AH. Strings and writes to the standard output handles go through
 * Console, file calls go to DosFiles, and terminate leaves by an exception. A file call's
 * DosResult is turned by Reply into the carry flag and AX. Reads and writes on handles 0 to 4 are
 * settled here and do not reach DosFiles.
 */
#include "platform/dos.h"

#include "platform/api/termination.h"
#include "platform/cp437.h"

namespace vk::platform {

namespace {

constexpr uint8_t kPrintString = 0x09;
constexpr uint8_t kCreate = 0x3C;
constexpr uint8_t kOpen = 0x3D;
constexpr uint8_t kClose = 0x3E;
constexpr uint8_t kRead = 0x3F;
constexpr uint8_t kWrite = 0x40;
constexpr uint8_t kSeek = 0x42;
constexpr uint8_t kResizeMemory = 0x4A;
constexpr uint8_t kTerminate = 0x4C;

constexpr uint16_t kStandardInput = 0;
constexpr uint16_t kStandardOutput = 1;
constexpr uint16_t kStandardError = 2;
constexpr uint8_t kStringEnd = '$';
constexpr size_t kSegmentBytes = 0x10000;

}  // namespace

void Dos::Console(std::span<const uint8_t> text, bool toScreen) {
  if (toScreen) {
    for (const uint8_t c : text) screen_.Teletype(c);
  }
  if (messages_ != nullptr) {
    *messages_ << ConsoleTextToUtf8(text);
    messages_->flush();
  }
}

void Dos::Reply(Registers& r, DosResult result) {
  // The value is cut to 16 bits here, so a seek has to set the high half in DX itself.
  r.carry = result.failed;
  r.ax = static_cast<uint16_t>(result.value);
}

void Dos::Call(Registers& r) {
  switch (r.ah()) {
    case kPrintString: {
      if (r.dsdx == nullptr) return;
      size_t length = 0;  // a string never runs past its segment
      while (length < kSegmentBytes && r.dsdx[length] != kStringEnd) ++length;
      Console({r.dsdx, length}, true);
      return;
    }
    case kCreate:  // the attribute in CX has no meaning on the host
      return Reply(r, files_.Create(r.dsdx));
    case kOpen:
      return Reply(r, files_.Open(r.dsdx, r.al()));
    case kClose:
      return Reply(r, files_.Close(r.bx));
    case kRead:
      if (r.bx < kFirstFileHandle || (r.dsdxBuffer == nullptr && r.cx > 0)) {
        return Reply(r, DosResult::Error(kDosInvalidHandle));
      }
      return Reply(r, files_.Read(r.bx, {r.dsdxBuffer, r.cx}));
    case kWrite:
      if (r.dsdx == nullptr && r.cx > 0) return Reply(r, DosResult::Error(kDosInvalidHandle));
      if (r.bx == kStandardOutput || r.bx == kStandardError) {
        // Standard error goes to the messages stream alone; standard output goes to the screen as
        // well.
        Console({r.dsdx, r.cx}, r.bx == kStandardOutput);
        return Reply(r, DosResult::Ok(r.cx));
      }
      if (r.bx < kFirstFileHandle) {
        // Handles 3 and 4 swallow the bytes and report them all as written.
        return Reply(r, r.bx == kStandardInput ? DosResult::Error(kDosAccessDenied) : DosResult::Ok(r.cx));
      }
      return Reply(r, files_.Write(r.bx, {r.dsdx, r.cx}));
    case kSeek: {
      // CX:DX is a signed distance: CX FFFFh with DX FFF0h is -16.
      const auto distance = static_cast<int32_t>((static_cast<uint32_t>(r.cx) << 16) | r.dx);
      const DosResult result = files_.Seek(r.bx, r.al(), distance);
      Reply(r, result);
      // The new position returns in DX:AX: 12345h gives DX 1 and AX 2345h. After an error DX keeps
      // what the caller put there.
      if (!result.failed) r.dx = static_cast<uint16_t>(result.value >> 16);
      return;
    }
    case kResizeMemory:
      // Reports success whatever size was asked for; no memory changes.
      r.carry = false;
      return;
    case kTerminate:
      throw ProgramExit{r.al()};
    default:
      return Reply(r, DosResult::Error(kDosInvalidFunction));
  }
}

}  // namespace vk::platform
