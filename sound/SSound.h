// SSound: one loaded sound, its 16-bit samples and the mixer's place in it.
#pragma once

#include <atomic>

#include "platform/kernel/KernelTypes.h"

struct SSound {
    // mPlaying's bit 0 says the sound is playing; the bits above count the
    // starts asked for, kStartStep each, so that the mixer can tell a start
    // that came while it was busy with the record (see CSound).
    static constexpr uint32 kPlaying = 1;
    static constexpr uint32 kStartStep = 2;

    SSound();
    ~SSound();
    SSound(const SSound&) = delete;
    SSound& operator=(const SSound&) = delete;

    bool isPlaying() const { return (mPlaying.load(std::memory_order_acquire) & kPlaying) != 0; }

    bool mLoop;                    // repeat set: the tail repeats the sound
    std::atomic<uint32> mPlaying;  // see above
    std::atomic<uint32> mPos;      // byte offset of the next sample to mix; even
    short* mData;                  // mSize + 2 bytes, owned
    uint32 mLength;                // bytes of sound
    uint32 mSize;                  // mLength raised to a multiple of 4096
    uint32 mStartsMixed;           // mixer only: the start count it last acted on
};
