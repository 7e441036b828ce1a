#pragma once
// The XMS driver: INT 2Fh finds it; its entry gives extended memory blocks
// by handle and moves bytes between them and real-mode memory.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/api/registers.h"
#include "platform/memory_map.h"

namespace vk::platform {

class XmsDriver {
 public:
  XmsDriver(MemoryMap& memory, bool present, uint32_t freeKb);

  void Multiplex(Registers& r);
  void Call(Registers& r);

  [[nodiscard]] uint32_t FreeKb() const;

 private:
  void Allocate(Registers& r);
  void Release(Registers& r);
  void Move(Registers& r);

  // One end of a move: a block's offset, or with handle 0 a real-mode
  // segment:offset (offset in the low word).
  struct MoveEnd {
    uint16_t handle;
    uint32_t offset;
  };
  static uint32_t RealAddressOf(const MoveEnd& end) {
    return RealAddress(static_cast<uint16_t>(end.offset >> 16), static_cast<uint16_t>(end.offset));
  }
  // 0 when the end lies inside its memory, else the error code.
  [[nodiscard]] uint8_t CheckEnd(const MoveEnd& end, uint32_t length, uint8_t badHandle,
                                 uint8_t badOffset) const;

  MemoryMap& memory_;
  bool present_;
  uint32_t totalKb_;
  std::map<uint16_t, std::vector<uint8_t>> blocks_;
};

}  // namespace vk::platform
