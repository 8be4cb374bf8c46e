// The one entry through which the fuzz target and the corpus replay feed
// bytes to the GIF reader.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes up to three images of data in raw mode and in screen mode, and
// reads every pixel handed out. Aborts when a result breaks the reader's
// promises; memory faults are left to the sanitizers.
void DecodeGifInput(const uint8_t* data, size_t size);
