#include "archive/archive.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "services/dos_calls.h"

namespace vk::archive {

std::string ProgramFileTrouble(std::string_view trouble) {
  std::string line = std::string(kProgramFileName) + ": ";
  line.append(trouble);
  return line;
}

std::string UndecodablePiece(std::string_view piece, uint32_t archiveOffset, int result) {
  std::string trouble(piece);
  trouble += " at archive offset " + std::to_string(archiveOffset) + " does not decode: ";
  trouble.append(dcl::ExplodeResultName(static_cast<dcl::ExplodeResult>(result)));
  return ProgramFileTrouble(trouble);
}

void Archive::OpenPiece(uint32_t archiveOffset) {
  ClosePiece();
  platform::Pc& pc = pc_;
  const services::DosAnswer opened = services::OpenForReading(pc, kProgramFileName);
  if (!opened.ok) {
    end_.Fail(std::string("cannot open ") + kProgramFileName +
              " in the current folder: " + services::DosErrorText(opened.error));
  }
  handle_ = opened.value;
  open_ = true;
  // A file shorter than its archive would otherwise be read from its start.
  const int32_t startFromEnd = issue_.resources.archiveStartFromEnd;
  if (!services::Seek(pc, handle_, services::SeekOrigin::kEnd, startFromEnd).ok) {
    // DOS reaches no position past 4 GiB: there the file's end is out of reach.
    const bool endInReach = services::Seek(pc, handle_, services::SeekOrigin::kEnd, 0).ok;
    ClosePiece();
    end_.Fail(std::string(kProgramFileName) +
              (endInReach ? " is shorter than its archive"
                          : " is 4 GiB or larger: its archive's start lies beyond what DOS reaches"));
  }
  // The archive runs to the end of the file: an offset past that is no piece.
  const int64_t archiveBytes = -static_cast<int64_t>(startFromEnd);
  if (static_cast<int64_t>(archiveOffset) >= archiveBytes) {
    ClosePiece();
    end_.Fail("the piece at archive offset " + std::to_string(archiveOffset) + " lies outside the " +
              std::to_string(std::max<int64_t>(archiveBytes, 0)) + "-byte archive of " + kProgramFileName);
  }
  SkipForward(archiveOffset);
}

void Archive::ClosePiece() {
  if (!open_) return;
  open_ = false;
  services::Close(pc_, handle_);
}

void Archive::SkipForward(uint32_t bytes) {
  if (!open_) return;
  // Beyond INT32_MAX the distance would turn into a move backwards.
  if (bytes <= static_cast<uint32_t>(INT32_MAX) &&
      services::Seek(pc_, handle_, services::SeekOrigin::kCurrent, static_cast<int32_t>(bytes)).ok) {
    return;
  }
  ClosePiece();
  end_.Fail("cannot move " + std::to_string(bytes) + " bytes on in " + kProgramFileName);
}

uint16_t Archive::ReadArchive(uint8_t* buffer, uint16_t count) {
  if (!open_) return 0;
  const services::DosAnswer read = services::Read(pc_, handle_, {buffer, count});
  return read.ok ? read.value : 0;
}

int Archive::ExplodePiece(const std::function<void(std::span<const uint8_t>)>& write) {
  const dcl::ReadOperation read = [this](std::span<uint8_t> buffer) -> size_t {
    return ReadArchive(buffer.data(), static_cast<uint16_t>(std::min<size_t>(buffer.size(), UINT16_MAX)));
  };
  return exploder_.Explode(read, write);
}

void Archive::ExtractPiece(uint32_t archiveOffset, const char* fileName) {
  platform::Pc& pc = pc_;
  OpenPiece(archiveOffset);
  const std::string name(fileName);
  const services::DosAnswer created = services::Create(pc, name);
  if (!created.ok) {
    ClosePiece();
    end_.Fail("cannot create " + name + ": " + services::DosErrorText(created.error));
  }
  const uint16_t output = created.value;
  // On a failure the output stays open: the machine's DOS discards a created
  // file that was never closed when the program ends, so the file it would
  // have replaced is kept whole.
  const int result = ExplodePiece([&](std::span<const uint8_t> block) {
    const services::DosAnswer written = services::Write(pc, output, block);
    if (!written.ok || written.value != block.size()) {
      ClosePiece();
      end_.Fail("cannot write " + name + ": " +
                (written.ok ? std::string(services::kDiskFullText) : services::DosErrorText(written.error)));
    }
  });
  ClosePiece();
  if (result != dcl::ExplodeOk) {
    end_.Fail(UndecodablePiece("the piece for " + name, archiveOffset, result));
  }
  const services::DosAnswer closed = services::Close(pc, output);
  if (!closed.ok) end_.Fail("cannot write " + name + ": " + services::DosErrorText(closed.error));
}

}  // namespace vk::archive
