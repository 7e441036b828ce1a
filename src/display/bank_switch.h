#pragma once
// The bank switch of each SVGA method: the register sequence that makes the
// window at A000h show 64 KB bank `bank` of the frame.

#include <cstdint>

#include "platform/api/pc.h"

namespace vk::display {

// Performs the sequence of method `chipsetId` and nothing else; ids from 22
// up switch nothing.
void SwitchBank(platform::Pc& pc, uint8_t chipsetId, uint8_t bank);

}  // namespace vk::display
