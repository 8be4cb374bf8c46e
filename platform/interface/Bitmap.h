// BBitmap: an off-screen pixel buffer. B_CMAP8 rows are padded to a multiple
// of 4 bytes, as on the old platform (1281 pixels wide: 1284 bytes a row).
#pragma once

#include <memory>
#include <mutex>

#include "platform/interface/Geometry.h"
#include "platform/interface/InterfaceDefs.h"

class BBitmap {
public:
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
            bool needsContiguous = false);
    ~BBitmap();
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    status_t InitCheck() const;
    bool IsValid() const;
    BRect Bounds() const;
    color_space ColorSpace() const;

    void* Bits() const;
    int32 BitsLength() const;
    int32 BytesPerRow() const;

    // Into a B_CMAP8 bitmap with space B_RGB32, the data is taken as 24-bit
    // red-green-blue triplets (a quirk the old platform had and the sprite
    // loader relies on) and each becomes the nearest system colour index;
    // offset is a byte offset into the bitmap. Writes never pass its end.
    void SetBits(const void* data, int32 length, int32 offset, color_space space);

    bool Lock();
    void Unlock();

private:
    BRect mBounds;
    color_space mSpace;
    int32 mBytesPerRow = 0;
    int32 mLength = 0;
    std::unique_ptr<uint8[]> mBits;
    std::recursive_mutex mLock;
};
