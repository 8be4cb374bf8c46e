/*
 * Collects clipped rectangles between restores and gives up once a full copy would cost less.
 * restored() starts an empty list for one pair; after forget(), add() does nothing until the next
 * restored().
 */
#include "video/bCDirtyRects.h"

#include <algorithm>

void CDirtyRects::restored(const Pair& pair) {
    mPair = pair;
    mKnown = pair.bits != nullptr && pair.fond != nullptr && pair.part.w > 0 && pair.part.h > 0;
    mCount = 0;
    mLines = 0;
}

void CDirtyRects::add(long x, long y, long w, long h) {
    if (!mKnown) return;
    const Rect& part = mPair.part;
    const long left = std::max(x, static_cast<long>(part.x));
    const long top = std::max(y, static_cast<long>(part.y));
    const long right = std::min(x + w, static_cast<long>(part.x) + part.w);
    const long bottom = std::min(y + h, static_cast<long>(part.y) + part.h);
    if (left >= right || top >= bottom) return;
    const uint64 rows = static_cast<uint64>(bottom - top);
    const uint64 lines = rows * static_cast<uint64>((right - 1) / kLine - left / kLine + 1);
    const uint64 whole = static_cast<uint64>(part.h) *
                         static_cast<uint64>((part.x + part.w - 1) / kLine - part.x / kLine + 1);
    // Tested before storing, so mRects cannot overflow.
    if (mCount == kMaxRects || (mLines + lines) * 4 > whole) {
        forget();
        return;
    }
    mRects[mCount++] = {static_cast<int32>(left), static_cast<int32>(top),
                        static_cast<int32>(right - left), static_cast<int32>(bottom - top)};
    mLines += lines;
}
