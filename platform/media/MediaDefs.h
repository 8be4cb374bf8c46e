// Raw audio formats handed to sound callbacks.
#pragma once

#include <cstddef>

#include "platform/kernel/KernelTypes.h"

struct media_raw_audio_format {
    enum : uint32 {
        B_AUDIO_FLOAT = 0x24,
        B_AUDIO_INT = 0x4,
        B_AUDIO_SHORT = 0x2,
        B_AUDIO_CHAR = 0x11,
        B_AUDIO_UCHAR = 0x1,
    };
    // The zero defaults are what BSoundPlayer::Format returns when no device could be opened.
    float frame_rate = 0.0f;
    uint32 channel_count = 0;
    uint32 format = 0;
    uint32 byte_order = 0;  // 2: little-endian
    // In bytes, not frames: 1024 frames of two float channels make 8192.
    size_t buffer_size = 0;
};

enum sound_player_notification : int32 {
    B_STARTED = 1,
    B_STOPPED,
    B_SOUND_DONE,
};
