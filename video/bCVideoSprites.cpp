// The sprite table: the sheet and the background are read whole, decoded,
// and cut into sprites stored as final screen colour indices, so that
// drawing is a plain byte copy.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "gif/bCGifReader.h"
#include "platform/interface/Alert.h"
#include "platform/interface/Bitmap.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "video/bCVideo.h"

namespace {

constexpr long kSheetStride = 640;  // sheet rows are taken this far apart
constexpr long kSheetPixels = 640 * 480;
constexpr long kCell = 32;

struct CellRect {
    long column, row, width, height;
};

// Sprites 0 to 36, in sprite-number order.
constexpr CellRect kSheetSprites[] = {
    {0, 0, 1, 1},   {1, 0, 1, 1},   {2, 0, 1, 1},   {3, 0, 1, 1},   {0, 2, 1, 1},
    {1, 2, 1, 1},   {2, 1, 1, 1},   {3, 1, 1, 1},   {0, 1, 1, 1},   {1, 1, 1, 1},
    {6, 0, 1, 1},   {7, 0, 1, 1},   {8, 0, 1, 1},   {9, 0, 1, 1},   {0, 5, 2, 2},
    {2, 5, 2, 2},   {2, 9, 2, 2},   {10, 9, 2, 2},  {6, 1, 1, 1},   {7, 1, 1, 1},
    {8, 1, 1, 1},   {0, 11, 20, 4}, {0, 7, 2, 2},   {2, 7, 2, 2},   {4, 7, 2, 2},
    {6, 7, 2, 2},   {0, 9, 2, 2},   {2, 9, 2, 2},   {4, 9, 2, 2},   {6, 9, 2, 2},
    {8, 7, 2, 2},   {10, 7, 2, 2},  {12, 7, 2, 2},  {14, 7, 2, 2},  {8, 9, 2, 2},
    {10, 9, 2, 2},  {12, 9, 2, 2},
};

// The whole file in memory, or null on any failure (missing, not a plain
// file, empty, short read).
std::unique_ptr<uint8[]> readWholeFile(const BDirectory& dir, const char* name, long& size) {
    BEntry entry;
    if (dir.FindEntry(name, &entry, false) != B_OK) return nullptr;
    // Only a plain file: opening a named pipe in its place would hang.
    if (!entry.IsFile()) return nullptr;
    BFile file;
    if (file.SetTo(&entry, B_READ_ONLY) < B_OK) return nullptr;
    struct stat st {};
    if (file.GetStat(&st) < B_OK) return nullptr;
    if (st.st_size <= 0 || st.st_size > 0x7fffffff) return nullptr;
    size = static_cast<long>(st.st_size);
    std::unique_ptr<uint8[]> data(new uint8[static_cast<size_t>(size)]);
    if (file.Read(data.get(), static_cast<size_t>(size)) != static_cast<ssize_t>(size)) return nullptr;
    return data;
}

// The sheet's raw indices become screen indices through a B_CMAP8 bitmap
// fed with RGB triplets; the key colour becomes 0 and a colour that maps
// to 0 is drawn as 1. False when the temporaries could not be made.
bool convertThroughPalette(uint8* image, long w, long h, const uint8* palette, uint8 key) {
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::unique_ptr<uint8[]> triplets(new (std::nothrow) uint8[count * 3]);
    if (!triplets) return false;
    for (size_t i = 0; i < count; ++i) std::memcpy(&triplets[i * 3], palette + 3 * image[i], 3);

    std::unique_ptr<BBitmap> bitmap(new (std::nothrow) BBitmap(
        BRect(0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1)), B_CMAP8, false, false));
    if (!bitmap || !bitmap->IsValid() || bitmap->Bits() == nullptr) return false;
    const long bpr = bitmap->BytesPerRow();
    if (bpr < w || static_cast<long>(bitmap->BitsLength()) < bpr * h) return false;
    for (long r = 0; r < h; ++r) {
        bitmap->SetBits(&triplets[static_cast<size_t>(r * w * 3)], static_cast<int32>(3 * w),
                        static_cast<int32>(r * bpr), B_RGB32);
    }
    const uint8* converted = static_cast<const uint8*>(bitmap->Bits());
    for (long r = 0; r < h; ++r) {
        for (long c = 0; c < w; ++c) {
            uint8& p = image[r * w + c];
            const uint8 q = converted[r * bpr + c];
            p = (p == key) ? 0 : (q != 0 ? q : 1);
        }
    }
    image[0] = 0;
    if (h > 1) image[w] = 0;
    return true;
}

// Pixels that are already screen indices: 255 (the reader's transparent
// index) is shown as 63, and only the first pixel may become 0.
void convertDirect(uint8* image, size_t count) {
    if (count == 0) return;
    const uint8 first = image[0];
    for (size_t i = 1; i < count; ++i) {
        if (image[i] == 255) image[i] = 63;
    }
    image[0] = (first == 63 || first == 255) ? 0 : first;
}

}  // namespace

bool CVideo::loadSprite(const char* sheet, const char* /*sheet2: no file for set 1*/,
                        const char* fond) {
    try {
        std::printf("loadSprite \"%s\"\n", sheet);
        long size = 0;
        std::unique_ptr<uint8[]> file = readWholeFile(mImgDir, sheet, size);
        if (!file) return false;

        unsigned char* pixels = nullptr;
        long pixelCount = 0;
        long width = 0;
        long height = 0;
        {
            CGifReader reader;
            if (!reader.decoder(file.get(), size, pixels, pixelCount, mPalette)) return false;
            width = reader.mWidth;
            height = reader.mHeight;
        }
        std::unique_ptr<uint8[]> sheetPixels(pixels);
        // Rows are taken 640 bytes apart, so the sheet must be exactly that
        // wide and hold at least the 480 rows the grid uses.
        if (pixels == nullptr || pixelCount < kSheetPixels || width != kSheetStride || height < 480) {
            return false;
        }
        mKeyColor = sheetPixels[638];

        mSpriteMax = 50;
        mSprites = new SbSprite[static_cast<size_t>(mSpriteMax)];
        mSpriteCount = 0;
        uint8* const sheetSources[2] = {sheetPixels.get(), nullptr};
        const long sheetSizes[2] = {pixelCount, 0};
        for (const CellRect& r : kSheetSprites) {
            extractSprite(sheetSources, sheetSizes, r.column, r.row, r.width, r.height);
        }
        sheetPixels.reset();
        file.reset();

        std::printf("loadSprite \"%s\"\n", fond);
        file = readWholeFile(mImgDir, fond, size);
        if (!file) return false;
        pixels = nullptr;
        pixelCount = 0;
        {
            CGifReader reader;
            if (!reader.decoder(file.get(), size, pixels, pixelCount, nullptr)) return false;
            width = reader.mWidth;
            height = reader.mHeight;
        }
        std::unique_ptr<uint8[]> fondPixels(pixels);
        if (pixels == nullptr || pixelCount != kSheetPixels || width != 640 || height != 480) {
            return false;
        }
        mFondIndex = static_cast<int32>(mSpriteCount);
        uint8* const fondSources[2] = {fondPixels.get(), nullptr};
        const long fondSizes[2] = {pixelCount, 0};
        extractSprite(fondSources, fondSizes, 0, 0, 20, 15);

        mFullFondIndex = static_cast<int32>(mSpriteCount);
        ++mSpriteCount;
        createFullFond(mFullFondIndex, mFondIndex);
        return true;
    } catch (...) {
        BAlert* alert = new (std::nothrow) BAlert("Zorbalt Exception",
                                                  "Exception catched\nProbably a file-related error.",
                                                  "   OK   ", nullptr, nullptr, B_WIDTH_AS_USUAL,
                                                  B_INFO_ALERT);
        if (alert != nullptr) alert->Go();
        return false;
    }
}

void CVideo::extractSprite(uint8* const sources[2], const long sizes[2], long column, long row,
                           long width, long height) {
    if (mSprites == nullptr || mSpriteCount >= static_cast<uint32>(mSpriteMax)) return;
    const uint32 number = mSpriteCount++;
    SbSprite& sprite = mSprites[number];
    const long w = kCell * width;
    const long h = kCell * height;
    const long x0 = kCell * column;
    const long y0 = kCell * row;
    sprite.mWidth = static_cast<int32>(w);
    sprite.mHeight = static_cast<int32>(h);
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > kSheetStride) return;

#if ZORBALT_LEGACY
    constexpr int kSets = 1;
#else
    constexpr int kSets = 2;
#endif
    const bool isFond = static_cast<int32>(number) == mFondIndex;
    for (int set = 0; set < kSets; ++set) {
        if (sources[set] == nullptr || sizes[set] == 0) {
            if (set == 1 && isFond) sprite.mImage[1] = sprite.mImage[0];
            continue;
        }
        // Never read past the decoded picture, whatever its size.
        if ((y0 + h - 1) * kSheetStride + x0 + w > sizes[set]) continue;
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        uint8* image = new (std::nothrow) uint8[count];
        if (image == nullptr) return;
        for (long r = 0; r < h; ++r) {
            std::memcpy(image + r * w, sources[set] + (y0 + r) * kSheetStride + x0,
                        static_cast<size_t>(w));
        }
        sprite.mImage[set] = image;
        if (set == 0 && !isFond) {
            convertThroughPalette(image, w, h, mPalette, mKeyColor);
        } else {
            convertDirect(image, count);
        }
    }
}

void CVideo::createFullFond(long sprite, long fond) {
    if (mSprites == nullptr || sprite < 0 || fond < 0 || sprite >= mSpriteMax || fond >= mSpriteMax) {
        return;
    }
    mDirty.forget();  // a new background image
    SbSprite& full = mSprites[sprite];
    const SbSprite& source = mSprites[fond];
    full.mWidth = 1280;
    full.mHeight = 720;
    // The tiling writes each source row twice side by side.
    if (source.mImage[0] == nullptr || source.mWidth != 640 || source.mHeight <= 0) return;
    uint8* image = new (std::nothrow) uint8[1280 * 720];
    if (image == nullptr) return;
    for (long r = 0; r < 720; ++r) {
        const uint8* src = source.mImage[0] + (r % source.mHeight) * 640;
        std::memcpy(image + r * 1280, src, 640);
        std::memcpy(image + r * 1280 + 640, src, 640);
    }
    full.mImage[0] = image;
    full.mImage[1] = image;
}
