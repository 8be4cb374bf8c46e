// The player's keys, clicks and pointer, and the scrolling they cause.
#include "display/bCWinEcran.h"
#include "engine/gCMoteur.h"
#include "platform/app/Message.h"
#include "platform/interface/InterfaceDefs.h"
#include "video/bCVideo.h"

namespace {

struct KeySlot {
    unsigned long key;
    int32 slot;
};

constexpr KeySlot kKeyTable[] = {
    {'1', 0}, {'F', 0}, {'f', 0},     //
    {'2', 1}, {'U', 1}, {'u', 1},     //
    {'3', 2}, {'C', 2}, {'c', 2},     //
    {'4', 3}, {'R', 3}, {'r', 3},     //
    {'5', 4}, {'E', 4}, {'e', 4},     //
    {'6', 5}, {'M', 5}, {'m', 5},     //
    {'7', 6}, {'L', 6}, {'l', 6},     //
    {'8', 7}, {B_ESCAPE, 7},
};

constexpr int32 kFirstFunctionScanCode = 2;  // F1; F8 is 9

constexpr int32 kScrollStep = 10;

}  // namespace

int32 CMoteur::slotForKey(unsigned long key) {
    for (const KeySlot& entry : kKeyTable) {
        if (entry.key == key) return entry.slot;
    }
    return -1;
}

void CMoteur::keyDown(unsigned long key) {
    int32 slot = -1;
    if (key == B_FUNCTION_KEY) {
        const int32 scanCode = functionKeyScanCode();
        if (scanCode >= kFirstFunctionScanCode && scanCode < kFirstFunctionScanCode + 8) {
            slot = scanCode - kFirstFunctionScanCode;
        }
    } else {
        slot = slotForKey(key);
    }
    if (slot >= 0) post(kMsgArm, slot, 0);
}

void CMoteur::mouseDown(long x, long y) {
    relaxed(mButtonDown, true);
    relaxed(mButtonUp, false);
    switch (relaxed(mWeapon)) {
        case kFusil: post(kMsgFuz, x, y); break;
        case kExplose: post(kMsgExp, x, y); break;
        case kElectro: post(kMsgElc, x, y); break;
        default: break;  // the automatic rifle fires through mButtonDown
    }
}

void CMoteur::mouseUp() {
    relaxed(mButtonDown, false);
    relaxed(mButtonUp, true);
}

void CMoteur::mouseMoved(long x, long y, unsigned long transit) {
    relaxed(mMouseX, x);
    relaxed(mMouseY, y);
    relaxed(mMouseTransit, transit);
    if (transit == B_EXITED_VIEW) {
        relaxed(mButtonDown, false);
    } else if (transit == B_ENTERED_VIEW && !relaxed(mButtonUp) && !relaxed(mButtonDown)) {
        // Pressed over the playfield and still held on the way back.
        relaxed(mButtonDown, true);
    }
}

void CMoteur::tryScroll() {
    if (mouseTransit() != B_INSIDE_VIEW) return;
    const int32 dx = mouseX() - mScrollX;
    const int32 dy = mouseY() - mScrollY;

    int32 x = mScrollX;
    if (dx < 64 && mScrollX > 0) {
        x = mScrollX - kScrollStep < 0 ? 0 : mScrollX - kScrollStep;
    } else if (dx > 576 && mScrollX < 630) {
        x = mScrollX + kScrollStep;
    }
    int32 y = mScrollY;
    if (dy < 64 && mScrollY > 0) {
        y = mScrollY - kScrollStep < 0 ? 0 : mScrollY - kScrollStep;
    } else if (dy > 288 && mScrollY < 358) {
        y = mScrollY + kScrollStep;
    }
    if (x == mScrollX && y == mScrollY) return;

    mScrollX = x;
    mScrollY = y;
    // The pointer keeps its place in the view, so its playfield point moves.
    relaxed(mMouseX, x + dx);
    relaxed(mMouseY, y + dy);
    if (gVideo != nullptr) gVideo->setScroll(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
}

// Function keys are told apart by the scan code in the message the game
// window is dispatching; keyDown only ever runs inside that dispatch.
int32 CMoteur::functionKeyScanCode() const {
    if (gVideo == nullptr || gVideo->mWindow == nullptr) return 0;
    const BMessage* message = gVideo->mWindow->CurrentMessage();
    return message != nullptr ? message->FindInt32("key") : 0;
}
