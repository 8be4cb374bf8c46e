// The composer's blits over hand-made sprites and buffers: no window needed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/bCViewEcran.h"
#include "display/bCWinEcran.h"
#include "video/bCVideo.h"

namespace {

// Sprite numbers of the fixture.
enum { kClear, kPattern, kFull, kFullFond, kSpriteCount };

// Each source of pixels has its own values, so a byte tells where it came from: 0 for the clear
// sprite, 5 to 7 for the pattern, 9 for the full sprite, 100 to 149 for the background, 200 and
// 201 for the untouched playfield and panel.
class BlitTest : public ::testing::Test {
protected:
    static constexpr int kW = 16, kH = 8;          // playfield and background size
    static constexpr int kStride0 = 20;            // padded rows, as a view bitmap may have
    static constexpr int kPanelW = 8, kPanelH = 4;

    void SetUp() override {
        // There is room for 50 sprites but only four are in use, so number 40 lies inside the
        // array and is still not a valid sprite. The out-of-range test relies on that gap.
        video.mSpriteMax = 50;
        video.mSprites = new SbSprite[50];
        video.mSpriteCount = kSpriteCount;
        make(kClear, 3, 2, {0, 0, 0, 0, 0, 0});
        make(kPattern, 3, 2, {5, 0, 6, 0, 7, 0});
        make(kFull, kW, kH, std::vector<uint8_t>(kW * kH, 9));
        std::vector<uint8_t> fond(kW * kH);
        for (size_t i = 0; i < fond.size(); ++i) fond[i] = static_cast<uint8_t>(100 + i % 50);
        make(kFullFond, kW, kH, fond);
        // Both graphics sets share one background image, so clearScreen has the same pixels to
        // copy when set 1 is selected.
        video.mSprites[kFullFond].mImage[1] = video.mSprites[kFullFond].mImage[0];
        video.mFullFondIndex = kFullFond;
        attach(0, buffer0, kStride0, kH, 200);
        attach(1, buffer1, kPanelW, kPanelH, 201);
    }

    // Gives the sprite its own heap copy, since the vector may be a temporary. pixels must hold w
    // * h bytes. Just the first image is set, which leaves the pattern without one for set 1.
    void make(int n, int w, int h, const std::vector<uint8_t>& pixels) {
        SbSprite& s = video.mSprites[n];
        s.mWidth = w;
        s.mHeight = h;
        s.mImage[0] = new uint8[pixels.size()];
        std::memcpy(s.mImage[0], pixels.data(), pixels.size());
    }
    // Refills the buffer before taking its address, because assign may move the storage. The
    // composer keeps a raw pointer, so a later resize has to go through here again.
    void attach(int n, std::vector<uint8_t>& buffer, int stride, int rows, uint8_t fill) {
        buffer.assign(static_cast<size_t>(stride) * rows, fill);
        video.mBits[n] = buffer.data();
        video.mBitsLength[n] = static_cast<uint32>(buffer.size());
        video.mBytesPerRow[n] = static_cast<uint32>(stride);
        // clearScreen restores just what was drawn since the last clear; without this call the new
        // fill would survive in places it believes are already right.
        if (n == 0) video.forgetPlayfield();  // refilled behind the composer's back
    }
    // Assumes the padded stride of 20, so it gives wrong pixels after attaching with another one.
    // The full copy test therefore works out its own index.
    uint8_t at0(int x, int y) const { return buffer0[y * kStride0 + x]; }
    const uint8_t* fond() const { return video.mSprites[kFullFond].mImage[0]; }

    CVideo video;
    std::vector<uint8_t> buffer0, buffer1;
};

TEST_F(BlitTest, MaskSkipsZeroesWhileNoMaskCopiesThem) {
    const std::vector<uint8_t> before = buffer0;
    video.blitSpriteMask(4, 3, kClear, 0);
    EXPECT_EQ(buffer0, before) << "an all-transparent sprite changes nothing";

    // The pattern's rows are 5 0 6 and 0 7 0. At (4, 3) the 7 lands on (5, 4), and the zeroes
    // leave 200 showing at (5, 3) and (4, 4).
    video.blitSpriteMask(4, 3, kPattern, 0);
    EXPECT_EQ(at0(4, 3), 5);
    EXPECT_EQ(at0(5, 3), 200);
    EXPECT_EQ(at0(6, 3), 6);
    EXPECT_EQ(at0(4, 4), 200);
    EXPECT_EQ(at0(5, 4), 7);

    // The opaque blit must write all six zeroes, over the pattern just drawn as well, and stop at
    // the rectangle: columns 4 to 6, rows 3 and 4.
    video.blitSpriteNoMask(4, 3, kClear, 0);
    for (int y = 3; y < 5; ++y) {
        for (int x = 4; x < 7; ++x) EXPECT_EQ(at0(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(at0(3, 3), 200);
    EXPECT_EQ(at0(7, 3), 200);
    EXPECT_EQ(at0(4, 5), 200);
}

// The playfield copy, whichever blit the build makes it with.
TEST_F(BlitTest, FullCopyIsTheSameWhateverTheStride) {
    // With stride 16 the rows touch each other; with 20 there are four padding bytes after each
    // row, which must keep their 200.
    for (int stride : {kW, kStride0}) {
        SCOPED_TRACE(stride);
        attach(0, buffer0, stride, kH, 200);
#if ZORBALT_LEGACY
        video.blitSpriteNoMask(0, 0, kFull, 0);
#else
        video.blitSpriteFull(kFull, 0);
#endif
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < stride; ++x) {
                ASSERT_EQ(buffer0[y * stride + x], x < kW ? 9 : 200) << x << "," << y;
            }
        }
    }
}

TEST_F(BlitTest, ClearScreenBitsSelectPlayfieldAndPanel) {
    const struct { unsigned long bits; bool playfield, panel; } cases[] = {
        {0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // Both buffers are refilled for each case, or what an earlier case cleared would pass for
        // the work of this one.
        attach(0, buffer0, kStride0, kH, 200);
        attach(1, buffer1, kPanelW, kPanelH, 201);
        video.clearScreen(c.bits);
        EXPECT_EQ(at0(0, 0), c.playfield ? fond()[0] : 200);
        EXPECT_EQ(at0(kW - 1, kH - 1), c.playfield ? fond()[kW * kH - 1] : 200);
        EXPECT_EQ(at0(kW, 0), 200) << "row padding stays";
        EXPECT_EQ(buffer1, std::vector<uint8_t>(buffer1.size(), c.panel ? 0 : 201));
    }
}

TEST_F(BlitTest, WhatIsDrawnIntoTheBackgroundStaysInLaterFrames) {
    // The stamp goes into the background image, not the playfield, so it appears with the next
    // clear. At (2, 1) its 5 lands on (2, 1) and its 7 on (3, 2), while (3, 1) keeps background
    // pixel 19, which is 119.
    video.blitSpriteFond(2, 1, kPattern);
    for (int frame = 0; frame < 2; ++frame) {
        video.clearScreen(1);
        EXPECT_EQ(at0(2, 1), 5);
        EXPECT_EQ(at0(3, 1), fond()[1 * kW + 3]) << "transparent pixel keeps the background";
        EXPECT_EQ(at0(3, 2), 7);
    }
}

TEST_F(BlitTest, SetOneDrawsSetZeroWhereASpriteHasNoSecondImage) {
    video.mGrafxSet = 1;
    // The pattern has no second image, so its first one must be drawn, giving 5 in the panel's
    // corner. The background does have one, and the clear below must still find it.
    video.blitSpriteNoMask(0, 0, kPattern, 1);
    EXPECT_EQ(buffer1[0], 5);
    video.clearScreen(1);
    EXPECT_EQ(std::memcmp(&buffer0[kStride0], fond() + kW, kW), 0);
}

TEST_F(BlitTest, ScoreAndOutOfRangeRequestsLeaveTheBuffersAlone) {
    const std::vector<uint8_t> before0 = buffer0, before1 = buffer1;
    video.setScore(12, 345);
    video.drawScore();
    EXPECT_EQ(video.mScoreNerds, 12);
    EXPECT_EQ(video.mScoreShots, 345);
    video.blitSpriteMask(0, 0, 40, 0);                // no such sprite
    video.blitSpriteNoMask(0, 0, kPattern, 2);        // no such buffer
    // Column 6 plus width 3 makes 9, past the panel's 8 bytes per row; unchecked, the last pixel
    // would wrap into the next row.
    video.blitSpriteNoMask(kPanelW - 2, 0, kPattern, 1);  // would pass the row end
    // Row 7 plus height 2 makes 9, one row more than the buffer holds, so an unchecked write would
    // leave its memory.
    video.blitSpriteNoMask(0, kH - 1, kPattern, 0);   // would pass the last row
    video.blitSpriteMask(-1, 0, kPattern, 0);
    video.blitSpriteFond(kW - 1, 0, kPattern);
    EXPECT_EQ(buffer0, before0);
    EXPECT_EQ(buffer1, before1);
}

// A view that only notes what it was asked to draw.
class RecordingView : public CViewEcran {
public:
    RecordingView(const char* name, BRect bitmapRect, std::vector<std::string>& log)
        : CViewEcran(false, bitmapRect, bitmapRect, name), mLog(log) {}
    void Draw(BRect updateRect) override {
        mLog.push_back(std::string(Name()) + (updateRect == mBitmapRect ? " whole" : " part"));
    }

private:
    // Both views share this log, which is what makes their drawing order visible.
    std::vector<std::string>& mLog;
};

// Each bit draws one whole view, the playfield first; the call returns
// once both have drawn.
TEST(Redraw, BitsSelectTheViewsPlayfieldFirst) {
    std::vector<std::string> log;
    RecordingView playfield("ecran1", BRect(0, 19, 1279, 738), log);
    RecordingView panel("ecran2", BRect(0, 372, 639, 499), log);
    // Never shown or run: it only holds the two views for the composer.
    auto* window = new CWinEcran(BRect(100, 30, 739, 509), "Zorbalt");
    window->mEcran1 = &playfield;
    window->mEcran2 = &panel;
    CVideo video;
    video.mWindow = window;
    const struct {
        unsigned long bits;
        std::vector<std::string> drawn;
    } cases[] = {
        {0, {}},
        {1, {"ecran1 whole"}},
        {2, {"ecran2 whole"}},
        {3, {"ecran1 whole", "ecran2 whole"}},
        {7, {"ecran1 whole", "ecran2 whole"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        log.clear();
        video.redraw(c.bits);
        EXPECT_EQ(log, c.drawn);
    }
    // The views live on the stack and the composer outlives the window, so every pointer between
    // them is cut before the window is deleted.
    video.mWindow = nullptr;
    window->mEcran1 = window->mEcran2 = nullptr;
    delete window;
}

// Masked rows go sixteen pixels at a time, the last chunk overlapping the one
// before it: every width must still keep exactly the target's pixels where
// the sprite is 0, into the buffer and into the background.
TEST(MaskedBlitWidths, KeepTheTargetExactlyWhereTheSpriteIsZero) {
    constexpr int kStride = 64, kRows = 4;
    // Widths on both sides of each multiple of sixteen, plus two too narrow for a full chunk. At
    // 17 the second chunk starts at pixel 1 and covers 15 pixels again.
    for (int w : {1, 15, 16, 17, 31, 32, 33, 47}) {
        SCOPED_TRACE(w);
        std::vector<uint8_t> pixels(size_t(w) * kRows);
        // Every third pixel is 0. The widest sprite has 188 pixels, so values stay at or below 188
        // and cannot be mistaken for the target's 200 to 249.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 7) % 3 == 0 ? 0 : uint8_t(1 + i % 250);
        CVideo video;
        video.mSpriteMax = video.mSpriteCount = 2;
        video.mSprites = new SbSprite[2];
        video.mSprites[0].mWidth = w;
        video.mSprites[0].mHeight = video.mSprites[1].mHeight = kRows;
        video.mSprites[0].mImage[0] = new uint8[pixels.size()];
        std::memcpy(video.mSprites[0].mImage[0], pixels.data(), pixels.size());
        video.mSprites[1].mWidth = kStride;
        // The parentheses zero the background, so any nonzero byte found there later came from the
        // stamp.
        video.mSprites[1].mImage[0] = new uint8[kStride * kRows]();
        video.mFullFondIndex = 1;
        std::vector<uint8_t> buffer(kStride * kRows);
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(200 + i % 50);
        const std::vector<uint8_t> before = buffer;
        video.mBits[0] = buffer.data();
        video.mBitsLength[0] = uint32(buffer.size());
        video.mBytesPerRow[0] = kStride;

        video.blitSpriteMask(3, 0, 0, 0);
        // Placed flush with the right edge, at column 17 for width 47, so a chunk running too far
        // would spill into the next row.
        video.blitSpriteFond(kStride - w, 0, 0);
        const uint8* fond = video.mSprites[1].mImage[0];
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kStride; ++x) {
                // Columns relative to each sprite's left edge. x stays below 64, so fx is always
                // less than w and needs just the lower check, while sx needs both.
                const int sx = x - 3, fx = x - (kStride - w);
                const uint8_t s = sx >= 0 && sx < w ? pixels[size_t(y * w + sx)] : 0;
                const uint8_t f = fx >= 0 ? pixels[size_t(y * w + fx)] : 0;
                ASSERT_EQ(buffer[size_t(y * kStride + x)], s != 0 ? s : before[size_t(y * kStride + x)]) << x << "," << y;
                ASSERT_EQ(fond[y * kStride + x], f) << x << "," << y;
            }
        }
    }
}

}  // namespace
