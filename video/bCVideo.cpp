/*
 * Brings up the game's display: finds the image folder beside the program, loads the sprites,
 * opens the window and records where the pixels of its two views lie. init() runs these steps in
 * order and returns false at the first failure, leaving sprites already loaded for the destructor
 * to free. The address, length and row stride of mEcran1's pixels go to index 0 of the arrays,
 * those of mEcran2 to index 1.
 */
#include "video/bCVideo.h"

#include <cstdio>
#include <new>

#include "display/bCViewEcran.h"
#include "display/bCWinEcran.h"
#include "platform/app/Application.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/View.h"
#include "platform/storage/Entry.h"

CVideo* gVideo = nullptr;

CVideo::CVideo() = default;

CVideo::~CVideo() {
    std::printf("CVideo::~CVideo -- destructor\n");
    if (mSprites != nullptr) {
        // The two backgrounds share one buffer between their sets.
        if (mFondIndex >= 0 && static_cast<uint32>(mFondIndex) < mSpriteCount) {
            // Cleared before delete[] so that the shared buffer is not freed twice; the range test
            // skips an index that names no loaded sprite.
            mSprites[mFondIndex].mImage[1] = nullptr;
        }
        if (mFullFondIndex >= 0 && static_cast<uint32>(mFullFondIndex) < mSpriteCount) {
            mSprites[mFullFondIndex].mImage[1] = nullptr;
        }
        delete[] mSprites;
        mSprites = nullptr;
    }
    // Nothing ever attaches or draws these two, so nothing else frees them.
    delete mScoreView;
    delete mScoreBitmap;
    // The window belongs to the platform once shown.
}

bool CVideo::init() {
    std::printf("CVideo::init\n");

    app_info info;
    // The application object must exist by now: its ref locates the program, so the folder is
    // found whatever the current directory.
    if (be_app == nullptr || be_app->GetAppInfo(&info) != B_OK) return false;
    BEntry program;
    if (program.SetTo(&info.ref, false) != B_OK) return false;
    BDirectory programDir;
    if (program.GetParent(&programDir) != B_OK) return false;
    BEntry imgEntry;
    if (programDir.FindEntry("zorbalt_img", &imgEntry, false) != B_OK) return false;
    if (mImgDir.SetTo(&imgEntry) != B_OK) return false;

    if (!loadSprite("vog4_zorbalt.gif", "tavro_zorbalt.gif", "tavro_nerdfond.gif")) {
        std::printf("Can't load sprites\n");
        return false;
    }

#if ZORBALT_LEGACY
    const BRect frame(100, 30, 740, 510);
#else
    // A BRect includes both edges: 100 to 739 is 640 pixels, 30 to 509 is 480.
    const BRect frame(100, 30, 739, 509);
#endif
    mWindow = new (std::nothrow) CWinEcran(frame, "Zorbalt");
    if (mWindow == nullptr) return false;
    if (!mWindow->init()) return false;

    unsigned char* bits = nullptr;
    unsigned long length = 0;
    unsigned long bytesPerRow = 0;
    if (mWindow->mEcran1 == nullptr || !mWindow->mEcran1->getVideoBase(bits, length, bytesPerRow)) {
        return false;
    }
    mBits[0] = bits;
    mBitsLength[0] = static_cast<uint32>(length);
    mBytesPerRow[0] = static_cast<uint32>(bytesPerRow);
    if (mWindow->Lock()) {
        // The view belongs to the window's looper, hence the lock. Width() is right minus left, so
        // 639 means 640 pixels.
        const BRect view = mWindow->mEcran1->Bounds();
        mWindow->Unlock();
        mViewWidth = static_cast<int32>(view.Width()) + 1;
        mViewHeight = static_cast<int32>(view.Height()) + 1;
    }
    if (mWindow->mEcran2 == nullptr || !mWindow->mEcran2->getVideoBase(bits, length, bytesPerRow)) {
        return false;
    }
    mBits[1] = bits;
    mBitsLength[1] = static_cast<uint32>(length);
    mBytesPerRow[1] = static_cast<uint32>(bytesPerRow);

    const BRect scoreBounds(0, 0, 95, 31);
    // 96 x 32 pixels of one byte each; the first flag lets the bitmap accept child views.
    mScoreBitmap = new (std::nothrow) BBitmap(scoreBounds, B_CMAP8, true, false);
    if (mScoreBitmap == nullptr) return false;
    mScoreView = new (std::nothrow) BView(scoreBounds, "score font renderer", 0, 0);
    if (mScoreView == nullptr) return false;
    if (mScoreBitmap->Lock()) mScoreBitmap->Unlock();
    return true;
}
