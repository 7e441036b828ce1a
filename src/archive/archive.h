#pragma once
// The issue's archive at the end of the program's own file: one piece open at
// a time, read for the decoder or extracted into a file of its own.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "archive/dcl/explode.h"
#include "data/issue_data.h"
#include "platform/api/pc.h"
#include "services/program_end.h"

namespace vk::archive {

inline constexpr char kProgramFileName[] = "VK#04.EXE";

// What the program cannot use in its own file, named by the file as each
// such refusal is: "VK#04.EXE: " and `trouble`.
[[nodiscard]] std::string ProgramFileTrouble(std::string_view trouble);
// The refusal of a piece (`piece`, "the picture") that does not decode, with
// the decoder's result.
[[nodiscard]] std::string UndecodablePiece(std::string_view piece, uint32_t archiveOffset, int result);

class Archive {
 public:
  Archive(platform::Pc& pc, const data::IssueData& issue, services::ProgramEnd& end)
      : pc_(pc), issue_(issue), end_(end) {}

  // Opens "VK#04.EXE" at the piece `archiveOffset` bytes into the archive.
  void OpenPiece(uint32_t archiveOffset);
  void ClosePiece();
  // Moves the open piece's position on by `bytes`.
  void SkipForward(uint32_t bytes);
  // Up to `count` bytes of the open piece from its current position; a
  // failed read gives 0.
  uint16_t ReadArchive(uint8_t* buffer, uint16_t count);
  // Decodes the open piece into `write`; the decoder's result code.
  int ExplodePiece(const std::function<void(std::span<const uint8_t>)>& write);
  // Decodes the piece into the file `fileName` (a bare DOS name), which takes
  // the place of an existing one only once it is complete.
  void ExtractPiece(uint32_t archiveOffset, const char* fileName);

 private:
  platform::Pc& pc_;
  const data::IssueData& issue_;
  services::ProgramEnd& end_;
  uint16_t handle_ = 0;
  bool open_ = false;
  dcl::Exploder exploder_;
};

}  // namespace vk::archive
