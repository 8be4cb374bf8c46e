#include "video/bCDirtyRects.h"

#include <algorithm>

void CDirtyRects::restored(const Pair& pair) {
    mPair = pair;
    mKnown = pair.bits != nullptr && pair.fond != nullptr && pair.width > 0 && pair.height > 0;
    mCount = 0;
    mLines = 0;
}

void CDirtyRects::add(long x, long y, long w, long h) {
    if (!mKnown) return;
    const long left = std::max(x, 0L);
    const long top = std::max(y, 0L);
    const long right = std::min(x + w, static_cast<long>(mPair.width));
    const long bottom = std::min(y + h, static_cast<long>(mPair.height));
    if (left >= right || top >= bottom) return;
    const uint64 rows = static_cast<uint64>(bottom - top);
    const uint64 lines = rows * static_cast<uint64>((right - 1) / kLine - left / kLine + 1);
    const uint64 whole = static_cast<uint64>(mPair.height) *
                         static_cast<uint64>((mPair.width + kLine - 1) / kLine);
    if (mCount == kMaxRects || (mLines + lines) * 4 > whole) {
        forget();
        return;
    }
    mRects[mCount++] = {static_cast<int32>(left), static_cast<int32>(top),
                        static_cast<int32>(right - left), static_cast<int32>(bottom - top)};
    mLines += lines;
}
