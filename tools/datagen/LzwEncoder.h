// Variable-width LZW as GIF image data uses it, already cut into sub-blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace zorbalt::datagen {

class LzwEncoder {
public:
    explicit LzwEncoder(int minCodeSize);

    // The whole compressed image: sub-blocks of at most 255 bytes and the
    // zero-length terminator. The minimum code size byte is not included.
    std::vector<uint8_t> encode(const std::vector<uint8_t>& pixels);

private:
    void put(int code);
    void flushBits();

    int mMinCodeSize;
    int mCodeSize = 0;
    uint32_t mBitBuffer = 0;
    int mBitCount = 0;
    std::vector<uint8_t> mBytes;
};

}  // namespace zorbalt::datagen
