// The drawing operations the engine calls each frame, on its own thread.
// Callers keep sprites inside their target; a blit that would still reach
// past the buffer is skipped rather than write outside it.
#include <algorithm>
#include <cstring>

#include "display/bCViewEcran.h"
#include "display/bCWinEcran.h"
#include "platform/interface/Bitmap.h"
#include "video/bCVideo.h"

namespace {

// The window's thread copies a view's bitmap to the screen whenever it
// updates, so every write into an output buffer holds that bitmap's lock
// (the view's Draw takes it too). Without a window there is nothing to share.
class BufferLock {
public:
    BufferLock(const CVideo& video, unsigned long buffer) {
        if (video.mWindow == nullptr || buffer > 1) return;
        CViewEcran* view = buffer == 0 ? video.mWindow->mEcran1 : video.mWindow->mEcran2;
        if (view != nullptr && view->mBitmap != nullptr && view->mBitmap->Lock()) {
            mBitmap = view->mBitmap;
        }
    }
    ~BufferLock() {
        if (mBitmap != nullptr) mBitmap->Unlock();
    }
    BufferLock(const BufferLock&) = delete;
    BufferLock& operator=(const BufferLock&) = delete;

private:
    BBitmap* mBitmap = nullptr;
};

// The destination of a blit: rows `stride` bytes apart, `length` bytes in all.
struct Target {
    uint8* bits;
    unsigned long stride;
    unsigned long length;
};

bool fits(const Target& t, long x, long y, long w, long h) {
    if (t.bits == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    if (static_cast<unsigned long>(x + w) > t.stride) return false;
    return static_cast<unsigned long>(y + h) * t.stride <= t.length;
}

// Sixteen pixels at a time: r = s | (d & (s == 0)) keeps the target where the
// sprite is 0. Applying it twice gives the same bytes, so a row's last chunk
// may overlap the one before it instead of falling back to single bytes. That
// chunk is read before the row is written: read after, it would wait on the
// store it overlaps (a 24-pixel nerd's every row).
typedef uint8 Pixels16 __attribute__((vector_size(16)));

inline Pixels16 maskedChunk(const uint8* src, const uint8* dst) {
    Pixels16 s, d;
    std::memcpy(&s, src, sizeof s);
    std::memcpy(&d, dst, sizeof d);
    const Pixels16 keep = reinterpret_cast<Pixels16>(s == 0);
    return s | (d & keep);
}

inline void maskChunk(const uint8* src, uint8* dst) {
    const Pixels16 d = maskedChunk(src, dst);
    std::memcpy(dst, &d, sizeof d);
}

void copyMasked(const uint8* src, long w, long h, uint8* dst, unsigned long stride) {
    constexpr long kChunk = sizeof(Pixels16);
    for (long r = 0; r < h; ++r) {
        if (w >= kChunk) {
            const bool ragged = w % kChunk != 0;
            Pixels16 last{};
            if (ragged) last = maskedChunk(src + w - kChunk, dst + w - kChunk);
            for (long c = 0; c + kChunk <= w; c += kChunk) maskChunk(src + c, dst + c);
            if (ragged) std::memcpy(dst + w - kChunk, &last, sizeof last);
        } else {
            for (long c = 0; c < w; ++c) {
                if (src[c] != 0) dst[c] = src[c];
            }
        }
        src += w;
        dst += stride;
    }
}

void copyRows(const uint8* src, unsigned long srcStride, long w, long h, uint8* dst,
              unsigned long stride) {
    for (long r = 0; r < h; ++r) {
        std::memcpy(dst, src, static_cast<size_t>(w));
        src += srcStride;
        dst += stride;
    }
}

void copyOpaque(const uint8* src, long w, long h, uint8* dst, unsigned long stride) {
    copyRows(src, static_cast<unsigned long>(w), w, h, dst, stride);
}

// The restore's rows are a sprite wide: sixteen bytes a move, the last move
// overlapping the one before it, costs less than a call of memcpy a row.
void restoreRows(const uint8* src, unsigned long srcStride, long w, long h, uint8* dst,
                 unsigned long stride) {
    constexpr long kChunk = sizeof(Pixels16);
    if (w < kChunk) {
        copyRows(src, srcStride, w, h, dst, stride);
        return;
    }
    for (long r = 0; r < h; ++r) {
        for (long c = 0; c + kChunk <= w; c += kChunk) std::memcpy(dst + c, src + c, kChunk);
        if (w % kChunk != 0) std::memcpy(dst + w - kChunk, src + w - kChunk, kChunk);
        src += srcStride;
        dst += stride;
    }
}

// The whole background: the current build copies it as `blitSpriteFull`
// does, the legacy build as `blitSpriteNoMask` at (0, 0).
void copyWhole(const uint8* src, long w, long h, uint8* dst, unsigned long stride) {
#if ZORBALT_LEGACY
    copyOpaque(src, w, h, dst, stride);
#else
    if (stride == static_cast<unsigned long>(w)) {
        std::memcpy(dst, src, static_cast<size_t>(w) * static_cast<size_t>(h));
    } else {
        copyOpaque(src, w, h, dst, stride);
    }
#endif
}

Target bufferTarget(const CVideo& video, unsigned long buffer) {
    return {video.mBits[buffer], video.mBytesPerRow[buffer], video.mBitsLength[buffer]};
}

// The part of the background the view can show before the next clear: all
// of it without a view.
CDirtyRects::Rect seenPart(const CVideo& video, int32 width, int32 height) {
    if (video.mViewWidth <= 0 || video.mViewHeight <= 0) return {0, 0, width, height};
    const long margin = CVideo::kSeenMargin;
    const long left = std::max(0L, long(video.mScrollX) - margin);
    const long top = std::max(0L, long(video.mScrollY) - margin);
    const long right = std::min(long(width), long(video.mScrollX) + video.mViewWidth + margin);
    const long bottom = std::min(long(height), long(video.mScrollY) + video.mViewHeight + margin);
    if (left >= right || top >= bottom) return {0, 0, 0, 0};
    return {int32(left), int32(top), int32(right - left), int32(bottom - top)};
}

// False for a playfield blit that the view cannot show before the next clear.
bool mayBeSeen(const CVideo& video, long x, long y, long w, long h) {
    if (!video.mSeenKnown) return true;
    const CDirtyRects::Rect& r = video.mSeen;
    return x < r.x + r.w && y < r.y + r.h && x + w > r.x && y + h > r.y;
}

// A blit into output buffer `buffer`: copy(src, w, h, dst, stride) runs under
// the buffer's lock when the sprite exists and fits the buffer. What it
// writes into the playfield is noted for the next clear.
template <class Copy>
void blitToBuffer(CVideo& video, long x, long y, unsigned long sprite, unsigned long buffer,
                  Copy copy) {
    const uint8* src = video.spriteImage(sprite);
    if (src == nullptr || buffer > 1) return;
    const SbSprite& s = video.mSprites[sprite];
    const Target t = bufferTarget(video, buffer);
    if (!fits(t, x, y, s.mWidth, s.mHeight)) return;
    if (buffer == 0) {
        if (!mayBeSeen(video, x, y, s.mWidth, s.mHeight)) return;
        video.mDirty.add(x, y, s.mWidth, s.mHeight);
    }
    BufferLock lock(video, buffer);
    copy(src, s.mWidth, s.mHeight, t.bits + y * t.stride + x, t.stride);
}

// clearScreen(1): the same bytes as copying the whole background, where the
// view can show them, but only where something was drawn since the last
// clear when that is known. The set is read once, so the copy and what is
// noted agree.
void restorePlayfield(CVideo& video) {
    video.mSeenKnown = false;
    const unsigned long full = static_cast<unsigned long>(video.mFullFondIndex);
    const uint8* fond = video.spriteImage(full);
    if (fond == nullptr) return;
    const SbSprite& f = video.mSprites[full];
    const Target t = bufferTarget(video, 0);
    if (!fits(t, 0, 0, f.mWidth, f.mHeight)) {
        video.mDirty.forget();  // the full copy is skipped too
        return;
    }
    const CDirtyRects::Rect part = seenPart(video, f.mWidth, f.mHeight);
    const CDirtyRects::Pair pair{t.bits, video.mBitsLength[0], video.mBytesPerRow[0], fond,
                                 f.mWidth, f.mHeight, part};
    const unsigned long fondStride = static_cast<unsigned long>(f.mWidth);
    BufferLock lock(video, 0);
    if (video.mDirty.knows(pair)) {
        for (const CDirtyRects::Rect& r : video.mDirty) {
            restoreRows(fond + r.y * fondStride + r.x, fondStride, r.w, r.h,
                        t.bits + r.y * t.stride + r.x, t.stride);
        }
    } else if (part == CDirtyRects::Rect{0, 0, f.mWidth, f.mHeight}) {
        copyWhole(fond, f.mWidth, f.mHeight, t.bits, t.stride);
    } else if (part.w > 0) {
        copyRows(fond + part.y * fondStride + part.x, fondStride, part.w, part.h,
                 t.bits + part.y * t.stride + part.x, t.stride);
    }
    video.mSeen = part;
    video.mSeenKnown = video.mViewWidth > 0 && video.mViewHeight > 0;
    video.mDirty.restored(pair);
}

}  // namespace

const uint8* CVideo::spriteImage(unsigned long sprite) const {
    if (mSprites == nullptr || sprite >= mSpriteCount) return nullptr;
    const SbSprite& s = mSprites[sprite];
    // Set 1 has images only for the two backgrounds; every other sprite
    // draws its set-0 image so the game stays visible.
    const uint8* image = s.mImage[mGrafxSet.load(std::memory_order_relaxed) & 1];
    return image != nullptr ? image : s.mImage[0];
}

void CVideo::blitSpriteMask(long x, long y, unsigned long sprite, unsigned long buffer) {
    blitToBuffer(*this, x, y, sprite, buffer, copyMasked);
}

void CVideo::blitSpriteNoMask(long x, long y, unsigned long sprite, unsigned long buffer) {
    blitToBuffer(*this, x, y, sprite, buffer, copyOpaque);
}

#if !ZORBALT_LEGACY
void CVideo::blitSpriteFull(unsigned long sprite, unsigned long buffer) {
    blitToBuffer(*this, 0, 0, sprite, buffer, copyWhole);
}
#endif

void CVideo::blitSpriteFond(long x, long y, unsigned long sprite) {
    const uint8* src = spriteImage(sprite);
    if (src == nullptr || mFullFondIndex < 0) return;
    const unsigned long fullFond = static_cast<unsigned long>(mFullFondIndex);
    uint8* fond = const_cast<uint8*>(spriteImage(fullFond));
    if (fond == nullptr) return;
    const SbSprite& s = mSprites[sprite];
    const SbSprite& f = mSprites[fullFond];
    const unsigned long stride = static_cast<unsigned long>(f.mWidth);
    Target t{fond, stride, stride * static_cast<unsigned long>(f.mHeight)};
    if (!fits(t, x, y, s.mWidth, s.mHeight)) return;
    mDirty.add(x, y, s.mWidth, s.mHeight);  // the playfield there is out of date now
    copyMasked(src, s.mWidth, s.mHeight, fond + y * stride + x, stride);
}

void CVideo::clearScreen(unsigned long which) {
    if ((which & 1) != 0 && mFullFondIndex >= 0) restorePlayfield(*this);
    if ((which & 2) != 0 && mBits[1] != nullptr) {
        BufferLock lock(*this, 1);
        std::memset(mBits[1], 0, mBitsLength[1]);
    }
}

void CVideo::redraw(unsigned long which) {
    if (mWindow == nullptr || !mPresenting) return;
    if ((which & 1) != 0 && mWindow->mEcran1 != nullptr) {
        mWindow->mEcran1->Draw(mWindow->mEcran1->mBitmapRect);
    }
    if ((which & 2) != 0 && mWindow->mEcran2 != nullptr) {
        mWindow->mEcran2->Draw(mWindow->mEcran2->mBitmapRect);
    }
}

void CVideo::setScroll(unsigned long x, unsigned long y) {
    mScrollX = static_cast<uint32>(x);
    mScrollY = static_cast<uint32>(y);
    if (mWindow != nullptr) mWindow->setScroll(x, y);
}

void CVideo::setScore(uint16 nerds, uint16 shots) {
    mScoreNerds = nerds;
    mScoreShots = shots;
}

// Deliberately empty: the counters are kept but never drawn.
void CVideo::drawScore() {}
