/*
 * Allocates a zeroed pixel buffer and fills it by plain copying or by conversion to system colour
 * indices. The constructor signals failure only by leaving mBits null and the sizes 0, so callers
 * need InitCheck or IsValid before using Bits. SetBits does not take the bitmap's lock; callers
 * that share a bitmap must hold it themselves.
 */
#include "platform/interface/Bitmap.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/interface/SystemColorMap.h"

namespace {
// Bytes a pixel takes in a space; 0 for spaces a bitmap cannot hold.
int32 BytesPerPixel(color_space space) {
    switch (space) {
        case B_CMAP8: return 1;
        case B_RGB24: return 3;
        case B_RGB32:
        case B_RGBA32: return 4;
        default: return 0;
    }
}
}  // namespace

BBitmap::BBitmap(BRect bounds, color_space space, bool, bool) : mBounds(bounds), mSpace(space) {
    const int32 bytesPerPixel = BytesPerPixel(space);
    if (!bounds.IsValid() || bytesPerPixel == 0) return;
    // Both edges count, so 0 to 4 is 5 pixels; in B_RGB24 that is 15 bytes, padded to 16. Working
    // in double lets the size be checked before it is narrowed to int32.
    const double width = std::floor(double(bounds.right)) - std::floor(double(bounds.left)) + 1;
    const double height = std::floor(double(bounds.bottom)) - std::floor(double(bounds.top)) + 1;
    const double rowBytes = std::ceil(width * bytesPerPixel / 4.0) * 4.0;
    if (width < 1 || height < 1 || rowBytes * height > double(std::numeric_limits<int32>::max())) return;
    mBits.reset(new (std::nothrow) uint8[size_t(rowBytes * height)]());
    if (!mBits) return;
    mBytesPerRow = int32(rowBytes);
    mLength = int32(rowBytes * height);
}

BBitmap::~BBitmap() = default;

// Bad bounds and unsupported spaces are reported as B_NO_MEMORY too.
status_t BBitmap::InitCheck() const { return mBits ? B_OK : B_NO_MEMORY; }
bool BBitmap::IsValid() const { return mBits != nullptr; }
BRect BBitmap::Bounds() const { return mBounds; }
color_space BBitmap::ColorSpace() const { return mSpace; }
void* BBitmap::Bits() const { return mBits.get(); }
int32 BBitmap::BitsLength() const { return mLength; }
int32 BBitmap::BytesPerRow() const { return mBytesPerRow; }

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space) {
    if (!mBits || data == nullptr || length <= 0 || offset < 0 || offset >= mLength) return;
    const auto* src = static_cast<const uint8*>(data);
    uint8* dst = mBits.get() + offset;
    const int32 room = mLength - offset;
    if (mSpace == B_CMAP8 && (space == B_RGB32 || space == B_RGB24)) {
        // Packed red-green-blue triplets, whatever the space says: the sprite
        // loader hands B_RGB32 rows of 3-byte pixels, as the old platform took.
        // Pictures come in runs of one colour: each run is looked up once.
        const int32 pixels = std::min(length / 3, room);
        // No 24-bit colour can equal this, so the first pixel is always looked up.
        uint32 lastColour = 0xffffffffu;
        uint8 lastIndex = 0;
        // Three source bytes make one index, and a leftover byte or two is ignored: 10 bytes give
        // 3 pixels. Row padding is not skipped, so padded rows must be set one at a time, each
        // with its own offset.
        for (int32 i = 0; i < pixels; ++i, src += 3) {
            const uint32 colour = uint32(src[0]) << 16 | uint32(src[1]) << 8 | src[2];
            if (colour != lastColour) {
                lastColour = colour;
                lastIndex = zorbalt::platform::NearestSystemIndex(src[0], src[1], src[2]);
            }
            dst[i] = lastIndex;
        }
        return;
    }
    // A raw copy, so the data needs the bitmap's own row padding. Other pairs of spaces leave the
    // bitmap unchanged.
    if (space == mSpace) std::memcpy(dst, src, size_t(std::min(length, room)));
}

bool BBitmap::Lock() {
    // Recursive: the owning thread may lock again, but must unlock as many times.
    mLock.lock();
    return true;
}

void BBitmap::Unlock() { mLock.unlock(); }
