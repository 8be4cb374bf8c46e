// CGifReader: decodes one image of a GIF file held in memory into 8-bit
// pixels, either as raw colour-table indices (a palette buffer is given and
// receives the global table) or as the screen's nearest colour indices.
#pragma once

#include "platform/interface/InterfaceDefs.h"

enum : int32 {
    kGifOk = 0,
    kGifNoData = 2,
    kGifNotGif = 4,
    kGifStructError = 8,
    kGifEndOfFile = 16,
    kGifStackOverflow = 32,
    kGifDecodingError = 64,
};

class CGifReader {
public:
    CGifReader();
    ~CGifReader();
    CGifReader(const CGifReader&) = delete;
    CGifReader& operator=(const CGifReader&) = delete;

    // Decodes the next image of data. On true, pixels is a new buffer of
    // pixelCount bytes (row after row, stride = width) that the caller frees
    // with delete[]; on false it is null. palette, when given, must hold
    // 3 bytes per global colour table entry (768 suffice).
    bool decoder(const unsigned char* data, long size, unsigned char*& pixels, long& pixelCount,
                 unsigned char* palette);

protected:
    int32 OpenScreen();
    int32 OpenImage();
    void StartCodes();
    int32 LoadColormap(rgb_color* map, int32 count);
    int32 LoadTable(rgb_color*& map, int16& count, uint8 packed);
    int32 SautExtension();
    int32 ReadDataBlock();
    int32 Read(const uint8** data, int32 wanted);
    void CalcCmap();
    bool DataFillsImage();
    void FreeLine();
    int32 DecodeEntrelace();
    int32 DecodeNonEntrelace();
    int32 DecodeRow();
    int32 FillLine();
    int32 GetPixel(long* value);
    int32 DecodeCode();
    int32 PushString(int32 code);
    void PushPixel(int32 value);
    void AddString(int32 prefix, int32 suffix);
    int NoError(int32 status);

public:
    // Readable by the sprite loader (it checks the image size).
    const uint8* mStream = nullptr;
    uint8* mPixels = nullptr;
    int32 mStreamSize = 0;
    int32 mPixelCount = 0;
    int32 mOffset = 0;
    uint8* mIndexMap = nullptr;
    const uint8* mCursor = nullptr;
    uint8* mLine = nullptr;
    int32 mLineLength = 0;
    int32 mBlockSize = 0;
    int32 mBlockPos = 0;
    int32 mMinCodeSize = 0;
    int32 mClearCode = 0;
    int32 mEndCode = 0;
    int32 mCodeSize = 0;
    int32 mCodeMask = 0;
    int32 mOldCode = -1;
    int32 mBitBuffer = 0;
    int32 mBitCount = 0;
    int32 mNextCode = 0;
    int32* mPrefix = nullptr;
    int32* mSuffix = nullptr;
    int32* mStack = nullptr;
    int32 mStackSize = 0;
    int32 mStackTop = 0;
    int32 mWidth = 0;
    int32 mHeight = 0;
    rgb_color* mGlobalMap = nullptr;
    rgb_color* mLocalMap = nullptr;
    rgb_color* mActiveMap = nullptr;
    int16 mGlobalCount = 0;
    int16 mLocalCount = 0;
    bool mInterlaced = false;
    uint8 mTransparentIndex = 0;
    bool mHasLocalMap = false;
    bool mHasTransparency = false;
    bool mScreenOpened = false;
    bool mWantPalette = false;
    // Once the pixel data has failed, every later pixel fails the same way,
    // so later interlace passes stop at once instead of decoding what
    // follows the damage.
    int32 mPixelStatus = kGifOk;
    // Literal codes at or above this are not colour indices (minimum code
    // sizes above 8): the data is damaged.
    int32 mLiteralLimit = 0;
};
