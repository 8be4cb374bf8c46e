// clearScreen(1) restores only what was drawn since the last clear: after
// every clear the playfield must hold exactly what copying the whole
// background would have left there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "video/bCVideo.h"

namespace {

enum { kPattern, kBlock, kDot, kFullFond, kSpriteCount };

class ClearScreenRestore : public ::testing::Test {
public:  // the frame table's lambdas draw through it
    // The background: 2,400 lines of 64 bytes, so that a quarter of them
    // takes more than the 512 rectangles kept.
    static constexpr int kW = 640, kH = 240;
    // Wider and taller than the background: the full copy leaves the rest alone.
    static constexpr int kStrideA = 650, kRowsA = 244;

    void SetUp() override {
        video.mSpriteMax = video.mSpriteCount = kSpriteCount;
        video.mSprites = new SbSprite[kSpriteCount];
        make(kPattern, 8, 6, [](int i) { return i % 3 == 0 ? 0 : 10 + i % 40; });
        make(kBlock, 5, 4, [](int i) { return i % 4 == 1 ? 0 : 60 + i; });
        make(kDot, 1, 1, [](int) { return 90; });
        make(kFullFond, kW, kH, [](int i) { return 100 + (i * 7) % 50; });
        // A second set with a background of its own, so a switch shows.
        fondSet1.resize(kW * kH);
        for (size_t i = 0; i < fondSet1.size(); ++i) fondSet1[i] = uint8(160 + i % 40);
        video.mSprites[kFullFond].mImage[1] = fondSet1.data();  // the destructor leaves it to us
        video.mFullFondIndex = kFullFond;
        bufferA.assign(size_t(kStrideA) * kRowsA, 7);
        bufferB.assign(size_t(kW) * kH, 8);
        use(bufferA, kStrideA);
    }

    template <class Pixel>
    void make(int n, int w, int h, Pixel pixel) {
        SbSprite& s = video.mSprites[n];
        s.mWidth = w;
        s.mHeight = h;
        s.mImage[0] = new uint8[size_t(w) * size_t(h)];
        for (int i = 0; i < w * h; ++i) s.mImage[0][i] = uint8(pixel(i));
    }
    void use(std::vector<uint8>& buffer, uint32 stride) {
        video.mBits[0] = buffer.data();
        video.mBitsLength[0] = uint32(buffer.size());
        video.mBytesPerRow[0] = stride;
    }
    uint8* bits() const { return video.mBits[0]; }
    size_t length() const { return video.mBitsLength[0]; }
    size_t at(int x, int y) const { return size_t(y) * video.mBytesPerRow[0] + size_t(x); }

    // What copying the whole selected background over the playfield gives.
    std::vector<uint8> fullCopy() const {
        std::vector<uint8> expected(bits(), bits() + length());
        const uint8* fond = video.spriteImage(kFullFond);
        for (int y = 0; y < kH; ++y) std::memcpy(&expected[at(0, y)], fond + y * kW, kW);
        return expected;
    }

    // Clears and checks every byte. One background pixel that no frame
    // touches is changed behind the composer's back first: only a full
    // copy puts it back, which tells whether the clear fell back to one.
    void clearAndCheck(bool expectFullCopy) {
        const size_t marked = at(kW - 1, 0);
        std::vector<uint8> expected = fullCopy();
        const uint8 mark = uint8(expected[marked] ^ 0xff);
        bits()[marked] = mark;
        video.clearScreen(1);
        const std::vector<uint8> got(bits(), bits() + length());
        EXPECT_EQ(got[marked], expectFullCopy ? expected[marked] : mark) << "which copy ran";
        expected[marked] = got[marked];
        const size_t wrong = size_t(std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin());
        ASSERT_EQ(wrong, got.size()) << "first wrong byte: row " << wrong / video.mBytesPerRow[0]
                                     << ", column " << wrong % video.mBytesPerRow[0];
    }

    CVideo video;
    std::vector<uint8> fondSet1, bufferA, bufferB;
};

TEST_F(ClearScreenRestore, EachClearGivesWhatAFullCopyGives) {
    using Test = ClearScreenRestore;
    const struct {
        const char* what;
        std::function<void(Test&)> draw;
        bool fullCopy;
    } frames[] = {
        {"the first clear", [](Test&) {}, true},
        {"nothing drawn", [](Test&) {}, false},
        {"masked and opaque sprites",
         [](Test& t) {
             t.video.blitSpriteMask(3, 4, kPattern, 0);
             t.video.blitSpriteNoMask(20, 9, kBlock, 0);
             t.video.blitSpriteMask(22, 10, kPattern, 0);
         },
         false},
        {"the same sprites moved",
         [](Test& t) {
             t.video.blitSpriteMask(5, 6, kPattern, 0);
             t.video.blitSpriteNoMask(24, 12, kBlock, 0);
         },
         false},
        {"over the background's edges and past them",
         [](Test& t) {
             t.video.blitSpriteMask(0, 0, kPattern, 0);
             t.video.blitSpriteNoMask(kW - 3, 10, kBlock, 0);        // into the row padding
             t.video.blitSpriteMask(30, kH - 2, kPattern, 0);        // into the rows below
             t.video.blitSpriteNoMask(kStrideA - 5, 2, kBlock, 0);   // wholly outside it
         },
         false},
        {"a sprite that does not fit is skipped",
         [](Test& t) { t.video.blitSpriteNoMask(kStrideA - 2, 0, kBlock, 0); }, false},
        {"a background stamp",
         [](Test& t) { t.video.blitSpriteFond(40, 20, kPattern); }, false},
        {"a stamp under a sprite",
         [](Test& t) {
             t.video.blitSpriteNoMask(10, 25, kBlock, 0);
             t.video.blitSpriteFond(11, 26, kPattern);
         },
         false},
        {"graphics set 1", [](Test& t) { t.video.mGrafxSet = 1; }, true},
        {"set 1 again, with a stamp",
         [](Test& t) { t.video.blitSpriteFond(2, 30, kBlock); }, false},
        {"back to set 0", [](Test& t) { t.video.mGrafxSet = 0; }, true},
        {"another buffer", [](Test& t) { t.use(t.bufferB, kW); }, true},
        {"a sprite into it", [](Test& t) { t.video.blitSpriteMask(50, 30, kPattern, 0); }, false},
        {"the first buffer again", [](Test& t) { t.use(t.bufferA, kStrideA); }, true},
        {"the same memory, another stride", [](Test& t) { t.use(t.bufferA, kStrideA - 4); }, true},
        {"sprites over a quarter of the lines",
         [](Test& t) {
             for (int i = 0; i < 120; ++i) t.video.blitSpriteMask((i * 37) % 632, (i * 13) % 234, kPattern, 0);
         },
         true},
        {"more rectangles than are kept",
         [](Test& t) {
             for (int i = 0; i < 550; ++i) t.video.blitSpriteNoMask(i, 3, kDot, 0);
         },
         true},
        {"a sprite after the fallback", [](Test& t) { t.video.blitSpriteMask(9, 9, kPattern, 0); }, false},
        {"written from outside, and said so",
         [](Test& t) {
             std::memset(t.bits(), 3, t.length());
             t.video.forgetPlayfield();
         },
         true},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        f.draw(*this);
        clearAndCheck(f.fullCopy);
    }
}

// A walking crowd over many frames, some reaching past the background.
TEST_F(ClearScreenRestore, AWalkingCrowdIsRestoredExactlyEveryFrame) {
    clearAndCheck(true);
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < 12; ++i) {
            const long x = (i * 11 + frame * 3) % (kStrideA - 7);
            const long y = 1 + (i * 5 + frame) % (kRowsA - 6);  // row 0 holds the mark
            video.blitSpriteMask(x, y, i % 2 == 0 ? kPattern : kBlock, 0);
        }
        if (frame % 9 == 4) video.blitSpriteFond((frame * 5) % 50, 12, kPattern);
        clearAndCheck(false);
    }
}

// With a view, only what it can show is kept up to date. Wherever it can
// show the playfield, after each clear and the crowd's blits and after a
// scroll of up to ten pixels each way, the bytes are those of the whole
// background copied and every sprite drawn.
TEST_F(ClearScreenRestore, WithAViewWhatItCanShowIsExact) {
    constexpr int kViewW = 200, kViewH = 100, kFrames = 140;
    // The view's path: runs of frames at rest (the rectangles are
    // restored), then steps of ten pixels to both ends of both axes.
    std::vector<std::pair<long, long>> path{{0, 0}};
    for (int f = 1; f <= kFrames; ++f) {
        auto [x, y] = path.back();
        if (f % 8 >= 3) {
            const int phaseX = (f / 50) % 2, phaseY = (f / 30) % 2;
            x = std::clamp(x + (phaseX == 0 ? 10L : -10L), 0L, long(kW - kViewW));
            y = std::clamp(y + (phaseY == 0 ? 10L : -10L), 0L, long(kH - kViewH));
        }
        path.emplace_back(x, y);
    }
    auto viewAt = [&](long sx, long sy) {
        std::vector<uint8> shown;
        for (long y = sy; y < sy + kViewH; ++y)
            shown.insert(shown.end(), bits() + at(int(sx), int(y)), bits() + at(int(sx + kViewW), int(y)));
        return shown;
    };
    uint8* fond = video.mSprites[kFullFond].mImage[0];
    const std::vector<uint8> cleanFond(fond, fond + kW * kH);
    auto play = [&](int32 viewWidth, int32 viewHeight) {
        std::copy(cleanFond.begin(), cleanFond.end(), fond);  // without the last run's stamps
        bufferA.assign(bufferA.size(), 7);
        video.forgetPlayfield();
        video.mViewWidth = viewWidth;
        video.mViewHeight = viewHeight;
        std::vector<std::vector<uint8>> shown;
        for (int f = 0; f < kFrames; ++f) {
            video.setScroll(path[f].first, path[f].second);
            video.clearScreen(1);
            for (int i = 0; i < 40; ++i) {
                const long x = (i * 71 + f * 3) % (kW - 7), y = (i * 29 + f) % (kH - 5);
                video.blitSpriteMask(x, y, i % 2 == 0 ? kPattern : kBlock, 0);
            }
            if (f % 11 == 5) video.blitSpriteFond((f * 37) % (kW - 8), (f * 13) % (kH - 6), kPattern);
            shown.push_back(viewAt(path[f].first, path[f].second));
            shown.push_back(viewAt(path[f + 1].first, path[f + 1].second));
        }
        shown.emplace_back(bits(), bits() + length());  // the whole playfield last
        return shown;
    };
    auto expected = play(0, 0);
    auto got = play(kViewW, kViewH);
    // Far from the view it was neither restored nor drawn.
    EXPECT_NE(got.back(), expected.back());
    got.pop_back();
    expected.pop_back();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], expected[i]) << "frame " << i / 2 << (i % 2 == 0 ? ", as drawn" : ", after the scroll");
    }
}

}  // namespace
