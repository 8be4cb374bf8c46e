#include "gif/bCGifReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>

#include "gif/GifCodeTables.h"
#include "platform/interface/Screen.h"

// The reader mends the plain LZW rules where a stream is damaged or
// unusual, on purpose (each is explained where it lives):
// - a minimum code size of 0 or above 11 is a struct error (OpenImage);
// - with a minimum code size of 1 the codes widen after the first code
//   (DecodeCode);
// - damage is final: once the pixel data fails, no later code is decoded,
//   in that interlace pass or any later one (DecodeRow);
// - a picture that claims more than 4096 x 4096 pixels gets its buffer only
//   once its data has shown that it fills it (kTrustedPixels).

using namespace zorbalt::gif;

namespace {

// How much a picture may claim before its data has to show it can fill it.
// Up to 4096 x 4096 (16 MiB) the pixel buffer is made at once, so a cut or
// damaged picture of any ordinary size still decodes the rows it holds.
// A larger claim gets its buffer only once the data has yielded every row:
// first a bound (a code of n bits names at most 2^n pixels, and 2^n / n is
// largest at 12 bits, so no byte of data yields more than 4096 * 8 / 12
// pixels), then a decoding pass into the row buffer alone. A small file
// that claims gigabytes is refused without the allocation; a large picture
// that really is whole is decoded twice.
constexpr int64 kTrustedPixels = int64{4096} * 4096;
constexpr int64 kMaxPixelsPerByte = 4096 * 8 / 12 + 1;

const char* StatusMessage(int32 status) {
    switch (status) {
        case kGifNotGif: return "Not a GIF";
        case kGifStructError: return "GIF Struct Error";
        case kGifEndOfFile: return "GIF End Of File";
        case kGifStackOverflow: return "GIF Stack Overflow";
        case kGifDecodingError: return "GIF Decoding Error";
        default: return "GIF Unknown Error";
    }
}

}  // namespace

CGifReader::CGifReader() {
    mPrefix = new (std::nothrow) int32[kTableSize];
    mSuffix = new (std::nothrow) int32[kTableSize];
    mStack = new (std::nothrow) int32[kTableSize];
    mStackSize = mStack != nullptr ? kTableSize : 0;
    mIndexMap = new (std::nothrow) uint8[kMapSize];
    // Indices outside the image's colour table come out unchanged in raw
    // mode; either way the map is never read uninitialised.
    if (mIndexMap != nullptr) {
        for (int32 i = 0; i < kMapSize; ++i) mIndexMap[i] = static_cast<uint8>(i);
    }
}

CGifReader::~CGifReader() {
    delete[] mStack;
    delete[] mPrefix;
    delete[] mSuffix;
    delete[] mIndexMap;
    delete[] mGlobalMap;
    delete[] mLocalMap;
    delete[] mLine;
}

bool CGifReader::decoder(const unsigned char* data, long size, unsigned char*& pixels,
                         long& pixelCount, unsigned char* palette) {
    pixels = nullptr;
    mStream = data;
    // Offsets are 32-bit: a larger buffer is read as its first 2 GiB.
    mStreamSize = (data == nullptr || size <= 0) ? 0
                  : size > INT32_MAX             ? INT32_MAX
                                                 : static_cast<int32>(size);
    mWantPalette = palette != nullptr;
    if (mPrefix == nullptr || mSuffix == nullptr || mStack == nullptr || mIndexMap == nullptr) {
        return false;
    }

    if (!NoError(OpenScreen())) return false;
    if (!NoError(OpenImage())) return false;

    const int64 count = static_cast<int64>(mWidth) * mHeight;
    pixelCount = static_cast<long>(count);
    const int64 left = mOffset < mStreamSize ? mStreamSize - mOffset : 0;
    // A claim the data cannot fill fails like an allocation. An empty image
    // is decoded (to nothing); its caller decides what to make of it.
    if (count > INT32_MAX || (count > kTrustedPixels && count > left * kMaxPixelsPerByte)) {
        return false;
    }
    mPixelCount = static_cast<int32>(count);

    mLine = new (std::nothrow) uint8[static_cast<size_t>(mWidth)];
    if (mLine == nullptr) return false;
    mLineLength = mWidth;

    // Room for two strings side by side in the row decoder; the stack
    // grows as it would when full.
    if (mStackSize < 2 * kStackStep) {
        int32* grown = new (std::nothrow) int32[2 * kStackStep];
        if (grown != nullptr) {
            delete[] mStack;
            mStack = grown;
            mStackSize = 2 * kStackStep;
        }
    }

    CalcCmap();
    if (count > kTrustedPixels && !DataFillsImage()) {
        FreeLine();
        return false;
    }
    mPixels = new (std::nothrow) uint8[static_cast<size_t>(count)];
    if (mPixels == nullptr) {
        FreeLine();
        return false;
    }

    const int32 rows = mInterlaced ? DecodeEntrelace() : DecodeNonEntrelace();
    // Rows damaged data never reached are zero, not whatever the memory held.
    std::memset(mPixels + static_cast<size_t>(rows) * mWidth, 0,
                static_cast<size_t>(mHeight - rows) * mWidth);
    const uint8* terminator = nullptr;
    Read(&terminator, 1);

    if (mWantPalette && mGlobalMap != nullptr) {
        for (int32 i = 0; i < mGlobalCount; ++i) {
            palette[3 * i] = mGlobalMap[i].red;
            palette[3 * i + 1] = mGlobalMap[i].green;
            palette[3 * i + 2] = mGlobalMap[i].blue;
        }
    }

    FreeLine();
    pixels = mPixels;
    return true;
}

void CGifReader::FreeLine() {
    delete[] mLine;
    mLine = nullptr;
    mLineLength = 0;
}

// Decodes every row into mLine alone, logging nothing, then goes back to
// the start of the pixel data. True when the data yields all the rows.
bool CGifReader::DataFillsImage() {
    const int32 start = mOffset;
    bool whole = true;
    for (int32 row = 0; whole && row < mHeight; ++row) whole = DecodeRow() == kGifOk;
    mOffset = start;
    StartCodes();
    return whole;
}

int32 CGifReader::Read(const uint8** data, int32 wanted) {
    if (mStream == nullptr) return 0;
    // The offset can lie past the end when a later call passes shorter data.
    const int32 at = mOffset < mStreamSize ? mOffset : mStreamSize;
    const int32 left = mStreamSize - at;
    if (wanted > left) wanted = left;
    if (wanted < 0) wanted = 0;
    mCursor = mStream + at;
    *data = mCursor;
    mOffset = at + wanted;
    return wanted;
}

int32 CGifReader::ReadDataBlock() {
    const uint8* bytes = nullptr;
    mBlockSize = 0;
    mBlockPos = 0;
    if (Read(&bytes, 1) < 1) return kGifNoData;
    const int32 length = bytes[0];
    if (Read(&bytes, length) < length) return kGifNoData;
    mBlockSize = length;
    return kGifOk;
}

int32 CGifReader::OpenScreen() {
    if (mScreenOpened) return kGifOk;
    const uint8* bytes = nullptr;
    if (Read(&bytes, 6) < 6) return kGifNoData;
    if (std::memcmp(bytes, "GIF87a", 6) != 0 && std::memcmp(bytes, "GIF89a", 6) != 0) {
        return kGifNotGif;
    }
    if (Read(&bytes, 7) < 7) return kGifNoData;
    const uint8 packed = bytes[4];
    if (bytes[6] != 0) return kGifStructError;
    if ((packed & 0x80) != 0) {
        const int32 status = LoadTable(mGlobalMap, mGlobalCount, packed);
        if (status != kGifOk) return status;
    } else {
        mGlobalCount = 0;
    }
    mScreenOpened = true;
    return kGifOk;
}

// A colour table of the size the packed byte declares, into a 256-entry
// table made on first use.
int32 CGifReader::LoadTable(rgb_color*& map, int16& count, uint8 packed) {
    if (map == nullptr) map = new (std::nothrow) rgb_color[kMapSize]();
    if (map == nullptr) return kGifNoData;  // silent, like every allocation failure
    count = static_cast<int16>(2 << (packed & 0x07));
    return LoadColormap(map, count);
}

int32 CGifReader::LoadColormap(rgb_color* map, int32 count) {
    const uint8* bytes = nullptr;
    if (Read(&bytes, 3 * count) < 3 * count) return kGifNoData;
    for (int32 i = 0; i < count; ++i) {
        map[i].red = bytes[3 * i];
        map[i].green = bytes[3 * i + 1];
        map[i].blue = bytes[3 * i + 2];
    }
    return kGifOk;
}

int32 CGifReader::OpenImage() {
    const uint8* bytes = nullptr;
    for (;;) {
        if (Read(&bytes, 1) < 1) return kGifNoData;
        if (bytes[0] == 0x21) {
            const int32 status = SautExtension();
            if (status != kGifOk) return status;
        } else if (bytes[0] == 0x3B) {
            return kGifEndOfFile;
        } else if (bytes[0] == 0x2C) {
            break;
        } else {
            return kGifStructError;
        }
    }

    if (Read(&bytes, 9) < 9) return kGifNoData;
    mWidth = bytes[4] | (bytes[5] << 8);
    mHeight = bytes[6] | (bytes[7] << 8);
    const uint8 packed = bytes[8];
    mInterlaced = (packed & 0x40) != 0;
    mHasLocalMap = (packed & 0x80) != 0;
    if (mHasLocalMap) {
        const int32 status = LoadTable(mLocalMap, mLocalCount, packed);
        if (status != kGifOk) return status;
    } else {
        mLocalCount = 0;
    }

    if (Read(&bytes, 1) < 1) return kGifNoData;
    mMinCodeSize = bytes[0];
    // Standard encoders write 2 to 8. With 0 the end code (2) does not fit
    // the first 1-bit codes; above 11 the literals leave no room in 12-bit
    // codes for the clear and end codes and one string.
    if (mMinCodeSize < 1 || mMinCodeSize > 11) return kGifStructError;

    mClearCode = 1 << mMinCodeSize;
    mEndCode = mClearCode + 1;
    mLiteralLimit = mClearCode < kMapSize ? mClearCode : kMapSize;
    StartCodes();
    return kGifOk;
}

// The decoding state at the start of the pixel data.
void CGifReader::StartCodes() {
    mCodeSize = mMinCodeSize + 1;
    mCodeMask = (1 << mCodeSize) - 1;
    // Set as a clear code would: many streams do not begin with one.
    mOldCode = -1;
    mNextCode = mEndCode + 1;
    mBitBuffer = 0;
    mBitCount = 0;
    mBlockSize = 0;
    mBlockPos = 0;
    mStackTop = 0;
    mPixelStatus = kGifOk;
    // Every entry as a clear table has it, in two loops of one table each:
    // g++ makes the first a memset and vectorises the second, where one loop
    // writing both (which might overlap, for all it knows) stays scalar, a
    // fixed 0.75 us a decode.
    std::fill_n(mPrefix, kTableSize, -1);
    std::iota(mSuffix, mSuffix + kTableSize, 0);
}

int32 CGifReader::SautExtension() {
    const uint8* bytes = nullptr;
    if (Read(&bytes, 1) < 1) return kGifNoData;
    const uint8 label = bytes[0];
    if (ReadDataBlock() != kGifOk) return kGifStructError;
    // An extension without data ends with its first block, the terminator.
    if (mBlockSize == 0) return kGifOk;

    if (label == 0xF9) {
        if (mBlockSize >= 4 && (mCursor[0] & 0x01) != 0) {
            mHasTransparency = true;
            mTransparentIndex = mCursor[3];
        }
    } else if (label == 0xFF && mBlockSize == 11 && std::memcmp(mCursor, "NETSCAPE2.0", 11) == 0) {
        if (ReadDataBlock() != kGifOk) return kGifStructError;
        if (mBlockSize == 0) return kGifOk;
    }
    do {
        if (ReadDataBlock() != kGifOk) return kGifStructError;
    } while (mBlockSize != 0);
    return kGifOk;
}

void CGifReader::CalcCmap() {
    mActiveMap = mHasLocalMap ? mLocalMap : mGlobalMap;
    const int32 count = mHasLocalMap ? mLocalCount : (mGlobalMap != nullptr ? mGlobalCount : 0);
    if (mWantPalette) {
        for (int32 i = 0; i < count; ++i) mIndexMap[i] = static_cast<uint8>(i);
    } else if (count > 0) {
        BScreen screen(B_MAIN_SCREEN_ID);
        for (int32 i = 0; i < count; ++i) {
            const rgb_color& c = mActiveMap[i];
            mIndexMap[i] = screen.IndexForColor(c.red, c.green, c.blue, 255);
        }
    }
    if (mHasTransparency) mIndexMap[mTransparentIndex] = B_TRANSPARENT_8_BIT;
}


int CGifReader::NoError(int32 status) {
    if (status == kGifOk) return 1;
    if (status == kGifNoData) return 0;
#if ZORBALT_LEGACY
    std::printf("CGifReader / error \"%s\" at offset %d\n", StatusMessage(status),
                static_cast<int>(mOffset));
#else
    std::printf("CGifReader / error \"%s\" at offset %ld\n", StatusMessage(status),
                static_cast<long>(mOffset));
#endif
    return 0;
}
