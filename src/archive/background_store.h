#pragma once
// The menu background in a block of extended memory: copied in once at
// start-up, moved from there straight into the banked window on every redraw.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/archive.h"
#include "data/issue_data.h"
#include "display/banks.h"
#include "platform/api/pc.h"
#include "services/program_end.h"
#include "services/xms_calls.h"

namespace vk::archive {

inline constexpr uint16_t kBackgroundStoreKb = 302;
inline constexpr uint32_t kBackgroundStoreBytes = kBackgroundStoreKb * 1024;  // 309,248
inline constexpr uint32_t kBackgroundBytes = 640 * 480;
// The pixels follow the piece's IFF chunks up to the body and its chunk header.
inline constexpr uint32_t kBackgroundPixelsFrom = 816 + 8;
// One read when loading, and one move when redrawing: half the video window.
inline constexpr uint16_t kBackgroundMoveBytes = 32'768;

class BackgroundStore {
 public:
  BackgroundStore(platform::Pc& pc, const data::IssueData& issue, Archive& archive, display::Banks& banks,
                  services::ProgramEnd& end)
      : pc_(pc), issue_(issue), archive_(archive), banks_(banks), end_(end) {}

  // Finds the XMS driver and allocates the block, or prints why not and
  // ends the program at once with exit code 1.
  void SetUpBackgroundStore();
  // SetUpBackgroundStore, then the background piece's pixels into the block.
  void LoadBackground();
  // The whole screen from the block, bank by bank through SwitchBank; ends
  // on bank 0 with the bank cache invalidated, so later drawing selects its
  // bank afresh.
  void RedrawBackground();
  // Frees the block, if there is one.
  void ReleaseBackgroundStore();

  [[nodiscard]] bool Allocated() const { return allocated_; }

 private:
  [[noreturn]] void ExitWithMessage(std::string_view cp437Message);
  // Fills the move record and calls the driver's move.
  void Move(uint32_t lengthBytes, uint16_t sourceHandle, uint32_t sourceOffset, uint16_t destinationHandle,
            uint32_t destinationOffset);

  platform::Pc& pc_;
  const data::IssueData& issue_;
  Archive& archive_;
  display::Banks& banks_;
  services::ProgramEnd& end_;
  bool allocated_ = false;
  uint16_t handle_ = 0;
  std::array<uint8_t, services::kXmsMoveRecordBytes> moveRecord_{};
};

}  // namespace vk::archive
