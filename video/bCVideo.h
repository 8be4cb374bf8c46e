// The frame composer: the sprite table, the two output buffers (the views'
// bitmaps) and the blits the engine draws each frame with.
#pragma once

#include <atomic>

#include "platform/storage/Directory.h"
#include "video/bCDirtyRects.h"
#include "video/SbSprite.h"

class BBitmap;
class BView;
class CWinEcran;

class CVideo {
public:
    CVideo();
    virtual ~CVideo();
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    bool init();

    // Sprite table (filled once, by init).
    bool loadSprite(const char* sheet, const char* sheet2, const char* fond);
    void extractSprite(uint8* const sources[2], const long sizes[2], long column, long row,
                       long width, long height);
    void createFullFond(long sprite, long fond);

    // Drawing, on the engine thread. Buffer 0 is the playfield, 1 the panel.
    void blitSpriteMask(long x, long y, unsigned long sprite, unsigned long buffer);
    void blitSpriteNoMask(long x, long y, unsigned long sprite, unsigned long buffer);
#if !ZORBALT_LEGACY
    void blitSpriteFull(unsigned long sprite, unsigned long buffer);
#endif
    void blitSpriteFond(long x, long y, unsigned long sprite);
    void clearScreen(unsigned long which);  // bit 1: playfield from the background; bit 2: panel to 0
    void redraw(unsigned long which);       // bit 1: playfield view; bit 2: panel view
    void setScroll(unsigned long x, unsigned long y);
    void setScore(uint16 nerds, uint16 shots);
    void drawScore();
    // Only the composer writes the playfield buffer; whoever else does (a
    // test filling it) says so here, and the next clearScreen(1) copies the
    // whole background again.
    void forgetPlayfield() { mDirty.forget(); }

    // The image a blit of that sprite reads for the selected set (set 0 when
    // the set has none), or null for a sprite that does not exist.
    const uint8* spriteImage(unsigned long sprite) const;

    SbSprite* mSprites = nullptr;
    uint32 mSpriteCount = 0;
    int32 mSpriteMax = 0;
    CWinEcran* mWindow = nullptr;  // owned by the platform once shown
    uint8* mBits[2] = {nullptr, nullptr};
    uint32 mBitsLength[2] = {0, 0};
    uint32 mBytesPerRow[2] = {0, 0};
    uint32 mScrollX = 0;
    uint32 mScrollY = 0;
    int32 mFondIndex = -2;
    int32 mFullFondIndex = -3;
    BDirectory mImgDir;
    uint8 mPalette[768] = {};
    uint8 mKeyColor = 0;
    // Written by the application thread, read by the engine thread; a frame
    // late is harmless.
    std::atomic<uint8> mGrafxSet{0};
    // False: redraw shows nothing (a timedemo timing the game without its
    // presentation). Set before the engine thread starts.
    bool mPresenting = true;
    uint16 mScoreNerds = 0;
    uint16 mScoreShots = 0;
    BBitmap* mScoreBitmap = nullptr;
    BView* mScoreView = nullptr;
    // Where the playfield may differ from the background; engine thread.
    CDirtyRects mDirty;
    // The size of the view that shows the playfield (0: no view, and all of
    // the playfield is kept). With one, clearScreen(1) restores and the
    // blits draw only what the view can show before the next clear: its
    // place at the clear, widened on every side by more than the 10 pixels
    // the engine scrolls it in a frame.
    // A deliberate departure from keeping all of buffer 0 the frame's
    // picture (every blit, and the whole background at each clear): blits
    // far outside the view are skipped and clearScreen(1) restores only that
    // part. Nothing visible changes, as only the view shows buffer 0.
    int32 mViewWidth = 0;
    int32 mViewHeight = 0;
    static constexpr int32 kSeenMargin = 16;
    // Set by each clearScreen(1); a blit into the playfield wholly outside
    // it is skipped. Before the first clear, all of it.
    bool mSeenKnown = false;
    CDirtyRects::Rect mSeen{};
};

// The one composer: null at start, set by the application during start-up
// and freed by its destructor.
extern CVideo* gVideo;
