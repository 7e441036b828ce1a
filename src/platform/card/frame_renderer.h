#pragma once
// The picture the monitor shows of the card: the frame of the graphics mode,
// or the text screen drawn with the text-mode font.

#include "platform/card/video_card.h"
#include "platform/machine_io.h"

namespace vk::platform {

void RenderFrame(const VideoCard& card, Frame& out);

}  // namespace vk::platform
