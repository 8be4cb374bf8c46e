// A composer without window or picture files: every sprite is a solid block
// of its own colour (sprite n is colour n + 1), drawn into plain buffers of
// the game's sizes, so a test reads back which sprite was drawn where.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "video/bCVideo.h"

class FakeComposer {
public:
    static constexpr int32 kFond = 37;
    static constexpr int32 kFullFond = 38;

    FakeComposer() : mPlayfield(1280 * 720, 0), mPanel(640 * 128, 0) {
        mVideo.mSprites = new SbSprite[39];
        mVideo.mSpriteMax = 39;
        mVideo.mSpriteCount = 39;
        for (int32 n = 0; n < 39; ++n) {
            int32 w = 32;
            int32 h = 32;
            if ((n >= 14 && n <= 17) || (n >= 22 && n <= 36)) w = h = 64;
            if (n == 21) w = 640, h = 128;
            if (n == kFond) w = 640, h = 480;
            if (n == kFullFond) w = 1280, h = 720;
            SbSprite& s = mVideo.mSprites[n];
            s.mWidth = w;
            s.mHeight = h;
            s.mImage[0] = new uint8[size_t(w) * size_t(h)];
            std::memset(s.mImage[0], n == kFullFond ? 0 : n + 1, size_t(w) * size_t(h));
        }
        mVideo.mFondIndex = kFond;
        mVideo.mFullFondIndex = kFullFond;
        mVideo.mBits[0] = mPlayfield.data();
        mVideo.mBitsLength[0] = uint32(mPlayfield.size());
        mVideo.mBytesPerRow[0] = 1280;
        mVideo.mBits[1] = mPanel.data();
        mVideo.mBitsLength[1] = uint32(mPanel.size());
        mVideo.mBytesPerRow[1] = 640;
        mSaved = gVideo;
        gVideo = &mVideo;
    }
    ~FakeComposer() { gVideo = mSaved; }
    FakeComposer(const FakeComposer&) = delete;
    FakeComposer& operator=(const FakeComposer&) = delete;

    // The sprite whose colour is at that pixel, or -1 for none.
    int sprite(int32 x, int32 y) const { return int(mPlayfield[size_t(y) * 1280 + size_t(x)]) - 1; }
    int panelSprite(int32 x, int32 y) const { return int(mPanel[size_t(y) * 640 + size_t(x)]) - 1; }
    int background(int32 x, int32 y) const {
        return int(mVideo.mSprites[kFullFond].mImage[0][size_t(y) * 1280 + size_t(x)]) - 1;
    }
    void clearPlayfield() {
        std::fill(mPlayfield.begin(), mPlayfield.end(), uint8(0));
        mVideo.forgetPlayfield();
    }
    CVideo& video() { return mVideo; }

private:
    std::vector<uint8> mPlayfield;
    std::vector<uint8> mPanel;
    CVideo mVideo;
    CVideo* mSaved = nullptr;
};
