// 8-bit pixels through a colour table into a 32-bit surface at a
// whole-number scale, for the window presenter.
#pragma once

#include <cstddef>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

// Writes `count` pixels of src, each `scale` x `scale`, from `first`, the
// surface's rows `pitch` bytes apart. True when streaming stores were used:
// the caller fences them before the surface is handed on (FenceStreamed).
bool ConvertPixels32(const uint8* src, int32 count, int32 scale, uint8* first, size_t pitch, const uint32* lut);
void FenceStreamed();

}  // namespace zorbalt::platform::sdl
