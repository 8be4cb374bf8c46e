// CGifReader's pixel data: the rows, interlaced or not, and the LZW codes
// they are decoded from.
#include "gif/bCGifReader.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "gif/GifCodeTables.h"

using namespace zorbalt::gif;

// Interlaced rows: pass p starts at row interlace_start[p] and steps by
// interlace_rate[p].
const int8 interlace_start[4] = {0, 4, 2, 1};
const int8 interlace_rate[4] = {8, 8, 4, 2};

// Strings are mostly a few pixels long: vector code with its set-up costs
// more than it gains on such loops.
#if defined(__clang__)
#define SHORT_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#else
#define SHORT_LOOP
#endif

// Both return how many rows from the top they have written.
int32 CGifReader::DecodeNonEntrelace() {
    for (int32 row = 0; row < mHeight; ++row) {
        const int32 status = DecodeRow();
        if (status != kGifOk) {
            NoError(status);
            return row;
        }
        std::memcpy(mPixels + static_cast<size_t>(row) * mWidth, mLine, static_cast<size_t>(mWidth));
    }
    return mHeight;
}

// Pass 0 writes every row (blocks of 8). A failure is final (FillLine
// returns it again at once), so after a broken pass 0 no later pass writes
// a row, and the rows written are always the top ones; after a break in a
// later pass the rows it never reached keep the copies of earlier passes.
int32 CGifReader::DecodeEntrelace() {
    int32 written = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const int32 copies = interlace_start[pass] == 0 ? 8 : interlace_start[pass];
        for (int32 row = interlace_start[pass]; row < mHeight; row += interlace_rate[pass]) {
            const int32 status = DecodeRow();
            if (status != kGifOk) {
                NoError(status);
                break;
            }
            for (int32 k = 0; k < copies && row + k < mHeight; ++k) {
                std::memcpy(mPixels + static_cast<size_t>(row + k) * mWidth, mLine,
                            static_cast<size_t>(mWidth));
            }
            if (pass == 0) written = row + copies < mHeight ? row + copies : mHeight;
        }
    }
    return written;
}

// Nothing after damage is trusted: once the pixel data has failed, the
// codes that follow are not decoded, in that row's pass or any later one.
// (Checked here rather than in FillLine, whose code this slows down.)
int32 CGifReader::DecodeRow() {
    return mPixelStatus != kGifOk ? mPixelStatus : FillLine();
}

// One row into mLine: the same pixels as mWidth calls of GetPixel, each
// through mIndexMap. The common codes are decoded here with the state in
// locals; clear and end codes, sub-block boundaries and damaged codes go
// through GetPixel.
//
// The bit buffer is 64 bits wide here and refilled eight bytes at a time,
// but only from the current sub-block: the next one is still read when a
// code needs it, so the read position moves exactly as code by code. The
// whole bytes still unused go back to the sub-block when the state is
// stored, which leaves fewer than 8 bits for the 32-bit member.
int32 CGifReader::FillLine() {
    uint8* const line = mLine;
    const uint8* const map = mIndexMap;
    int32* const prefix = mPrefix;
    int32* const suffix = mSuffix;
    const int32 width = mWidth;
    const int32 endCode = mEndCode;
    const int32 literalLimit = mLiteralLimit;

    int32* stack = mStack;
    int32 top = mStackTop;
    uint64 bits = static_cast<uint32>(mBitBuffer);
    int32 bitCount = mBitCount;
    int32 codeSize = mCodeSize;
    int32 codeMask = mCodeMask;
    int32 oldCode = mOldCode;
    int32 nextCode = mNextCode;
    const uint8* in = mCursor + mBlockPos;
    const uint8* blockEnd = mCursor + mBlockSize;

    const auto store = [&] {
        const int32 whole = bitCount >> 3;
        in -= whole;
        bitCount &= 7;
        bits &= (uint64{1} << bitCount) - 1;
        mStackTop = top;
        mBitBuffer = static_cast<int32>(bits);
        mBitCount = bitCount;
        mCodeSize = codeSize;
        mCodeMask = codeMask;
        mOldCode = oldCode;
        mNextCode = nextCode;
        mBlockPos = static_cast<int32>(in - mCursor);
    };

    // Where the last code's string starts in mLine, when all of it is there
    // and it ends at x, and its first value: the string of the code not yet
    // in the table is that string and its first value again, a copy.
    int32 lastStart = -1;
    int32 lastFirst = 0;

    int32 x = 0;
    while (x < width) {
        if (top > 0) {
            int32 n = top < width - x ? top : width - x;
            SHORT_LOOP
            while (n-- > 0) line[x++] = map[stack[--top]];
            lastStart = -1;
            continue;
        }
        if (bitCount < codeSize) {
            if (blockEnd - in >= 8) {
                uint64 word = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(&word, in, 8);
                } else {
                    for (int i = 7; i >= 0; --i) word = (word << 8) | in[i];
                }
                // Bits above the counted bytes are those bytes themselves,
                // which the next refill puts at the same place again.
                bits |= word << bitCount;
                in += (63 - bitCount) >> 3;
                bitCount |= 56;
            } else {
                while (bitCount <= 56 && in < blockEnd) {
                    bits |= static_cast<uint64>(*in++) << bitCount;
                    bitCount += 8;
                }
            }
        }
        if (bitCount >= codeSize) {
            const int32 code = static_cast<int32>(bits & static_cast<uint32>(codeMask));
            if (code < literalLimit) {
                bits >>= codeSize;
                bitCount -= codeSize;
                lastStart = x;
                lastFirst = code;
                line[x++] = map[code];
                // The first code of the data or after a clear code always
                // goes through GetPixel, which also widens the codes after it.
                if (oldCode >= 0 && nextCode < kMaxCodes) {
                    prefix[nextCode] = oldCode;
                    suffix[nextCode] = code;
                    if (nextCode == codeMask && codeSize <= 11) codeMask = (1 << ++codeSize) - 1;
                    ++nextCode;
                }
                oldCode = code;
                continue;
            }
            if (code > endCode && code <= nextCode && oldCode >= 0) {
                bits >>= codeSize;
                bitCount -= codeSize;
                // The stack is empty here, and no string is longer than
                // kMaxCodes, so it cannot overflow.
                const bool unknown = code == nextCode;
                if (unknown && lastStart >= 0 && x - lastStart < width - x) {
                    const int32 length = x - lastStart + 1;
                    std::memcpy(line + x, line + lastStart, static_cast<size_t>(length - 1));
                    line[x + length - 1] = line[lastStart];
                    prefix[nextCode] = oldCode;
                    suffix[nextCode] = lastFirst;
                    if (nextCode == codeMask && codeSize <= 11) codeMask = (1 << ++codeSize) - 1;
                    ++nextCode;
                    oldCode = code;
                    lastStart = x;
                    x += length;
                    continue;
                }
                // Walks are bound by the latency of each prefix load; when
                // the next code does not need this code's new entry, both
                // strings are walked side by side. Only after a long string:
                // for short ones the extra work costs more than it saves.
                if (!unknown && lastStart >= 0 && x - lastStart >= kPairAfter &&
                    mStackSize >= 2 * kStackStep) {
                    int32 sizeB = codeSize;
                    int32 maskB = codeMask;
                    if (nextCode < kMaxCodes && nextCode == codeMask && codeSize <= 11) {
                        maskB = (1 << ++sizeB) - 1;
                    }
                    const int32 codeB =
                        bitCount >= sizeB ? static_cast<int32>(bits & static_cast<uint32>(maskB)) : -1;
                    if (codeB > endCode && codeB < nextCode) {
                        int32* spA = stack;
                        int32* const baseB = stack + kStackStep;
                        int32* spB = baseB;
                        int32 a = code;
                        int32 b = codeB;
                        while (a > endCode && b > endCode) {
                            *spA++ = map[suffix[a]];
                            *spB++ = map[suffix[b]];
                            a = prefix[a];
                            b = prefix[b];
                        }
                        while (a > endCode) {
                            *spA++ = map[suffix[a]];
                            a = prefix[a];
                        }
                        while (b > endCode) {
                            *spB++ = map[suffix[b]];
                            b = prefix[b];
                        }
                        *spA++ = map[a];
                        *spB++ = map[b];
                        const int32 lengthA = static_cast<int32>(spA - stack);
                        const int32 lengthB = static_cast<int32>(spB - baseB);
                        if (lengthA <= width - x) {
                            if (nextCode < kMaxCodes) {
                                prefix[nextCode] = oldCode;
                                suffix[nextCode] = a;
                                codeSize = sizeB;
                                codeMask = maskB;
                                ++nextCode;
                            }
                            oldCode = code;
                            uint8* out = line + x;
                            x += lengthA;
                            SHORT_LOOP
                            while (spA != stack) *out++ = static_cast<uint8>(*--spA);
                            lastStart = x - lengthA;
                            lastFirst = a;
                            if (lengthB <= width - x) {
                                bits >>= codeSize;
                                bitCount -= codeSize;
                                if (nextCode < kMaxCodes) {
                                    prefix[nextCode] = oldCode;
                                    suffix[nextCode] = b;
                                    if (nextCode == codeMask && codeSize <= 11) {
                                        codeMask = (1 << ++codeSize) - 1;
                                    }
                                    ++nextCode;
                                }
                                oldCode = codeB;
                                out = line + x;
                                x += lengthB;
                                SHORT_LOOP
                                while (spB != baseB) *out++ = static_cast<uint8>(*--spB);
                                lastStart = x - lengthB;
                                lastFirst = b;
                            }
                            // Otherwise the second code is decoded again on
                            // its own, and its string goes on in the next row.
                            continue;
                        }
                    }
                }
                // Walked with the values already mapped, so that the copy
                // into the row is a plain one.
                const int32 from = unknown ? oldCode : code;
                int32* sp = unknown ? stack + 1 : stack;  // [0]: the last value, once the first is known
                int32 c = from;
                while (c > endCode) {
                    *sp++ = map[suffix[c]];
                    c = prefix[c];
                }
                *sp++ = map[c];
                if (unknown) stack[0] = map[c];
                if (nextCode < kMaxCodes) {
                    prefix[nextCode] = oldCode;
                    suffix[nextCode] = c;
                    if (nextCode == codeMask && codeSize <= 11) codeMask = (1 << ++codeSize) - 1;
                    ++nextCode;
                }
                oldCode = code;
                const int32 length = static_cast<int32>(sp - stack);
                if (length <= width - x) {
                    lastStart = x;
                    lastFirst = c;
                    uint8* out = line + x;
                    x += length;
                    SHORT_LOOP
                    while (sp != stack) *out++ = static_cast<uint8>(*--sp);
                } else {
                    // The string goes on in the next row, and what stays on
                    // the stack is raw values: walk it again unmapped (the
                    // entry just added is not on its path).
                    sp = unknown ? stack + 1 : stack;
                    int32 raw = from;
                    while (raw > endCode) {
                        *sp++ = suffix[raw];
                        raw = prefix[raw];
                    }
                    *sp++ = raw;
                    if (unknown) stack[0] = raw;
                    top = length;
                    lastStart = -1;
                }
                continue;
            }
        }

        store();
        long value = 0;
        const int32 status = GetPixel(&value);
        if (status != kGifOk) return status;
        line[x++] = map[value];
        lastStart = -1;
        stack = mStack;
        top = mStackTop;
        bits = static_cast<uint32>(mBitBuffer);
        bitCount = mBitCount;
        codeSize = mCodeSize;
        codeMask = mCodeMask;
        oldCode = mOldCode;
        nextCode = mNextCode;
        in = mCursor + mBlockPos;
        blockEnd = mCursor + mBlockSize;
    }
    store();
    return kGifOk;
}

int32 CGifReader::GetPixel(long* value) {
    while (mStackTop == 0) {
        const int32 status = DecodeCode();
        if (status != kGifOk) return status;
    }
    *value = mStack[--mStackTop];
    return kGifOk;
}

// Decodes one code onto the stack (nothing for a clear code).
int32 CGifReader::DecodeCode() {
    if (mPixelStatus != kGifOk) return mPixelStatus;
    uint32 bits = static_cast<uint32>(mBitBuffer);
    while (mBitCount < mCodeSize) {
        if (mBlockPos == mBlockSize) {
            int32 status = ReadDataBlock();
            if (status == kGifOk && mBlockSize == 0) status = kGifStructError;
            if (status != kGifOk) {
                mBitBuffer = static_cast<int32>(bits);
                return mPixelStatus = status;
            }
        }
        bits |= static_cast<uint32>(mCursor[mBlockPos++]) << mBitCount;
        mBitCount += 8;
    }
    const int32 code = static_cast<int32>(bits & static_cast<uint32>(mCodeMask));
    mBitBuffer = static_cast<int32>(bits >> mCodeSize);
    mBitCount -= mCodeSize;

    if (code == mClearCode) {
        mCodeSize = mMinCodeSize + 1;
        mCodeMask = (1 << mCodeSize) - 1;
        mOldCode = -1;
        mNextCode = mEndCode + 1;
        return kGifOk;
    }
    // The image wants more pixels than the data holds.
    if (code == mEndCode) return mPixelStatus = kGifStructError;
    // Codes that name no string yet, and literals that are no colour index,
    // end the image as damage does: nothing ever reads an undefined entry.
    const bool badLiteral = code >= mLiteralLimit && code < mClearCode;
    if (badLiteral || code > mNextCode || (mOldCode < 0 && code >= mLiteralLimit)) {
        return mPixelStatus = kGifDecodingError;
    }
    if (mOldCode < 0) {
        PushString(code);
        mOldCode = code;
        // With a minimum code size of 1 the first free entry (4) is already
        // past what the first codes can name: the encoder, one entry ahead,
        // has widened them after this code.
        if (mNextCode > mCodeMask) mCodeMask = (1 << ++mCodeSize) - 1;
        return kGifOk;
    }
    int32 first = 0;
    if (code < mNextCode) {
        first = PushString(code);
    } else {
        const int32 slot = mStackTop;
        PushPixel(-1);
        first = PushString(mOldCode);
        mStack[slot] = first;
    }
    AddString(mOldCode, first);
    mOldCode = code;
    return kGifOk;
}

// Every entry's prefix is a code defined before it, so the walk always runs
// towards smaller codes and ends at a literal.
int32 CGifReader::PushString(int32 code) {
    while (mPrefix[code] >= 0) {
        PushPixel(mSuffix[code]);
        code = mPrefix[code];
    }
    PushPixel(mSuffix[code]);
    return mSuffix[code];
}

void CGifReader::PushPixel(int32 value) {
    if (mStackTop == mStackSize) {
        // Strings are pushed only onto an empty stack and are shorter than
        // its first size, so this never runs for any stream; kept as the
        // stack's own guarantee.
        int32* grown = new int32[static_cast<size_t>(mStackSize) + kStackStep];
        std::memcpy(grown, mStack, sizeof(int32) * static_cast<size_t>(mStackSize));
        delete[] mStack;
        mStack = grown;
        mStackSize += kStackStep;
    }
    mStack[mStackTop++] = value;
}

void CGifReader::AddString(int32 prefix, int32 suffix) {
    // A full table takes no more entries: the codes stay 12 bits wide until
    // the encoder sends a clear code.
    if (mNextCode >= kMaxCodes) return;
    mPrefix[mNextCode] = prefix;
    mSuffix[mNextCode] = suffix;
    if (mNextCode == mCodeMask && mCodeSize <= 11) {
        ++mCodeSize;
        mCodeMask = (1 << mCodeSize) - 1;
    }
    ++mNextCode;
}
