// What of the playfield buffer may differ from the background since the
// last clear: the rectangles blits wrote there and stamps into the
// background, so that the next clear restores only those. Only the part of
// the buffer the view can show is kept up to date. Engine thread only.
#pragma once

#include <cstddef>

#include "platform/kernel/KernelTypes.h"

class CDirtyRects {
public:
    struct Rect {
        int32 x, y, w, h;
        bool operator==(const Rect&) const = default;
    };

    // A playfield buffer, the background image copied into it and the part
    // of it copied (inside the background): a change of any (another
    // bitmap, another graphics set, the view moved) makes the rest void.
    struct Pair {
        const uint8* bits;
        uint32 length;
        uint32 stride;
        const uint8* fond;
        int32 width;
        int32 height;
        Rect part;
        bool operator==(const Pair&) const = default;
    };

    // The buffer now equals the background over the pair's part.
    void restored(const Pair& pair);
    // Nothing is known any more: the next clear copies everything.
    void forget() { mKnown = false; }
    // True when the buffer differs from that background over the part only
    // in the rectangles.
    bool knows(const Pair& pair) const { return mKnown && mPair == pair; }
    // A write at that rectangle of the buffer or the background; clipped to
    // the part, as the copy covers only that much.
    void add(long x, long y, long w, long h);

    const Rect* begin() const { return mRects; }
    const Rect* end() const { return mRects + mCount; }

private:
    // After the frame's wait the caches are cold, and a restore pays for
    // every 64-byte line it touches in short strided rows, where the full
    // copy streams: past a quarter of the background's lines (a crowd of
    // 200 spread over the field touches about half), or past this many
    // rectangles, the full copy costs less.
    static constexpr size_t kMaxRects = 512;
    static constexpr long kLine = 64;

    Rect mRects[kMaxRects] = {};
    size_t mCount = 0;
    uint64 mLines = 0;
    bool mKnown = false;
    Pair mPair{};
};
