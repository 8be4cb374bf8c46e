// The weapon panel and what each weapon does to the crowd.
#include <cmath>

#include "engine/LegacyRand.h"
#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "video/bCVideo.h"

namespace {

constexpr unsigned long kPanelSprite = 21;
constexpr unsigned long kIconSprite = 22;
constexpr unsigned long kSelectedIconSprite = 30;
constexpr unsigned long kQuitIconSprite = 29;

bool boxHolds(const SNerd& nerd, long x, long y) {
    return nerd.mX <= x && x < nerd.mX + 32L && nerd.mY <= y && y < nerd.mY + 32L;
}

}  // namespace

void CMoteur::changementArme(long slot) {
    switch (slot) {
        case 0: relaxed(mWeapon, kFusil); break;
        case 1: relaxed(mWeapon, kUzi); break;
        case 2: relaxed(mWeapon, kExplose); break;
        case 3: relaxed(mWeapon, kElectro); break;
        case 4:
            relaxed(mWeapon, kRouleau);
            placeRouleau();
            break;
        case 5:
            relaxed(mWeapon, kCoca);
            placeCoca();
            break;
        case 6: relaxed(mWeapon, kExplose); break;
        case 7:
            // The mode stays: the application decides whether the game ends.
            if (be_app != nullptr) be_app->PostMessage(B_QUIT_REQUESTED);
            break;
        default: break;
    }
    drawPanel(slot);
    if (gVideo != nullptr) gVideo->redraw(2);
}

void CMoteur::drawPanel(long slot) {
    blit(0, 0, kPanelSprite, 1);
    for (long i = 0; i < 7; ++i) {
        const unsigned long sprite = static_cast<unsigned long>(i) + (i == slot ? kSelectedIconSprite : kIconSprite);
        const long x = 64 * (i < 4 ? i : i - 4);
        const long y = i < 4 ? 0 : 64;
        blit(x, y, sprite, 1);
    }
    blit(192, 64, kQuitIconSprite, 1);
}

// The pointer places the roller's row when it is over the playfield view;
// otherwise, or when that row is too low, a random row in the view's upper
// part. A row above the field (a pointer position from a stale motion) is
// treated as too low too: the roller is drawn there without clipping.
void CMoteur::placeRouleau() {
    mRouleauX = mScrollX;
    mRouleauY = 720;
    if (mouseTransit() == 1) mRouleauY = mouseY();
    if (mRouleauY > 656 || mRouleauY < 0) {
#if ZORBALT_LEGACY
        mRouleauY = draw() * 288 / 32768 + mScrollY;
#else
        mRouleauY = static_cast<int32>(rand_double(288, 0)) + mScrollY;
#endif
    }
    if (mRouleauY > 64) mRouleauY -= 64;
}

// Same rule for the can's column.
void CMoteur::placeCoca() {
    mCocaX = mScrollX;
    mCocaY = 0;
    if (mouseTransit() == 1) mCocaX = mouseX();
    if (mouseY() > 656 || mCocaX > 1216 || mCocaX < 0) {
#if ZORBALT_LEGACY
        mCocaX = draw() * 576 / 32768 + mScrollX;
#else
        mCocaX = static_cast<int32>(rand_double(576, 0)) + mScrollX;
#endif
    }
}

void CMoteur::redrawArme() {
    post(kMsgRdrw, 0, 0);
}

SNerd* CMoteur::nerdAt(long x, long y) {
    for (uint32 i = 0; i < mNerdCount; ++i) {
        SNerd& nerd = mNerds[i];
        if (nerd.mLife != 0 && boxHolds(nerd, x, y)) return &nerd;
    }
    return nullptr;
}

void CMoteur::flee(SNerd& nerd, long x, long y) {
    if (nerd.mSpeed == 0) {
        nerd.mSpeed = 4;
    } else {
        nerd.mSpeed *= 1.5;
        if (nerd.mSpeed < 12) nerd.mSpeed = 12;
    }
    // Away from the shot, through the nerd's centre.
    nerd.mHeading = std::atan2(double(y - nerd.mY - 16), double(x - nerd.mX - 16)) + kPi;
}

void CMoteur::tirFusil(long x, long y) {
    mScoreChanged = true;
    ++mShots;
    if (SNerd* hit = nerdAt(x, y)) {
        killNerd(*hit);
        hit->mSpeed = 0;
    }
    for (uint32 i = 0; i < mNerdCount; ++i) {
        SNerd& nerd = mNerds[i];
        if (nerd.mLife != 0 && x - 112 <= nerd.mX && nerd.mX <= x + 80 && y - 112 <= nerd.mY &&
            nerd.mY <= y + 80) {
            flee(nerd, x, y);
        }
    }
}

void CMoteur::tirExplose(long x, long y) {
    mScoreChanged = true;
    ++mShots;
    for (uint32 i = 0; i < mNerdCount; ++i) {
        SNerd& nerd = mNerds[i];
        if (nerd.mLife != 0 && nerd.mX + 16 >= x - 96 && nerd.mX - 16 <= x + 96 && nerd.mY + 16 >= y - 96 &&
            nerd.mY - 16 <= y + 96) {
            killNerd(nerd);
            flee(nerd, x, y);  // flings the corpse
            nerd.mCorpse = 1;
        }
    }
}

void CMoteur::electrocuter(long x, long y) {
    mScoreChanged = true;
    ++mShots;
    SNerd* nerd = nerdAt(x, y);
    if (nerd == nullptr) return;
    nerd->mSpeed = 0;
    nerd->mElectrocuted = !nerd->mElectrocuted;
    --nerd->mLife;
    nerd->mCorpse = -6;
    if (nerd->mLife == 0) killNerd(*nerd);
}

// Roller and can: the first living nerd under either probe point dies.
bool CMoteur::runOver(long x1, long y1, long x2, long y2) {
    for (uint32 i = 0; i < mNerdCount; ++i) {
        SNerd& nerd = mNerds[i];
        if (nerd.mLife != 0 && (boxHolds(nerd, x1, y1) || boxHolds(nerd, x2, y2))) {
            killNerd(nerd);
            nerd.mSpeed = 0;
            nerd.mCorpse = 2;
            return true;
        }
    }
    return false;
}

void CMoteur::avanceRouleau() {
    runOver(mRouleauX + 32L, mRouleauY + 32L, mRouleauX + 64L, mRouleauY + 64L);
    mRouleauX += 8;
    if (mRouleauX > mScrollX + 640 || mRouleauX > 1216) endRun();
}

#if !ZORBALT_LEGACY
void CMoteur::avanceCoca() {
    runOver(mCocaX + 32L, mCocaY + 32L, mCocaX + 64L, mCocaY + 64L);
    mCocaY += 32;
    if (mCocaY > mScrollY + 352 || mCocaY > 656) {
        mCocaY = 0;
        endRun();
    }
}
#endif

// A roller or can run counts one shot when it ends, and gives the rifle back.
void CMoteur::endRun() {
    changementArme(0);
    ++mShots;
    mScoreChanged = true;
}
