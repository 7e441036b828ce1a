#pragma once
// A physical key of the host's keyboard as the PC's BIOS would report it.

#include <SDL.h>

#include <optional>

#include "host/common/bios_keys.h"

namespace vk::host {

// `modifiers` is SDL's modifier state (KMOD_*). None for keys the PC
// keyboard has no answer for (the Windows key, media keys, a lone Shift).
std::optional<Keystroke> KeystrokeForSdl(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace vk::host
