#include "tools/datagen/LzwEncoder.h"

#include <algorithm>

namespace zorbalt::datagen {

namespace {
constexpr int kMaxCodes = 4096;
}

LzwEncoder::LzwEncoder(int minCodeSize) : mMinCodeSize(minCodeSize) {}

void LzwEncoder::put(int code) {
    mBitBuffer |= uint32_t(code) << mBitCount;
    mBitCount += mCodeSize;
    while (mBitCount >= 8) {
        mBytes.push_back(uint8_t(mBitBuffer & 0xFF));
        mBitBuffer >>= 8;
        mBitCount -= 8;
    }
}

void LzwEncoder::flushBits() {
    if (mBitCount > 0) mBytes.push_back(uint8_t(mBitBuffer & 0xFF));
    mBitBuffer = 0;
    mBitCount = 0;
}

std::vector<uint8_t> LzwEncoder::encode(const std::vector<uint8_t>& pixels) {
    const int clearCode = 1 << mMinCodeSize;
    const int endCode = clearCode + 1;
    // child[code * 256 + pixel]: the code of string(code) + pixel, or 0.
    std::vector<uint16_t> child(std::size_t(kMaxCodes) * 256, 0);
    int nextCode = endCode + 1;
    mCodeSize = mMinCodeSize + 1;
    mBytes.clear();
    mBitBuffer = 0;
    mBitCount = 0;

    put(clearCode);
    if (!pixels.empty()) {
        int prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const uint8_t p = pixels[i];
            const std::size_t slot = std::size_t(prefix) * 256 + p;
            if (child[slot] != 0) {
                prefix = child[slot];
                continue;
            }
            put(prefix);
            if (nextCode == kMaxCodes) {
                // Table full: start afresh rather than run on with a frozen table.
                put(clearCode);
                std::fill(child.begin(), child.end(), uint16_t(0));
                nextCode = endCode + 1;
                mCodeSize = mMinCodeSize + 1;
            } else {
                // A decoder learns each entry one code later than we make it,
                // so the width grows when the entry 2^width itself is made.
                if (nextCode == (1 << mCodeSize) && mCodeSize < 12) ++mCodeSize;
                child[slot] = uint16_t(nextCode++);
            }
            prefix = p;
        }
        put(prefix);
    }
    put(endCode);
    flushBits();

    std::vector<uint8_t> blocks;
    for (std::size_t at = 0; at < mBytes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, mBytes.size() - at);
        blocks.push_back(uint8_t(n));
        blocks.insert(blocks.end(), mBytes.begin() + long(at), mBytes.begin() + long(at + n));
    }
    blocks.push_back(0);
    return blocks;
}

}  // namespace zorbalt::datagen
