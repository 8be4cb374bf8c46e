#include "display/bCViewEcran.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "display/bCEngineGate.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/Window.h"

CViewEcran::CViewEcran(bool isPlayfield, BRect frame, BRect bitmapRect, const char* name)
    : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW | B_FRAME_EVENTS),
      mIsPlayfield(isPlayfield),
      mBitmapRect(bitmapRect.OffsetToCopy(0, 0)) {}

CViewEcran::~CViewEcran() {
    delete mBitmap;
}

bool CViewEcran::init() {
    std::printf("CViewEcran::init\n");
    SetViewColor(B_TRANSPARENT_32_BIT);
    mBitmap = new (std::nothrow) BBitmap(mBitmapRect, B_CMAP8, false, false);
    if (mBitmap == nullptr) return false;
    if (!mBitmap->IsValid() || mBitmap->Bits() == nullptr) {
        delete mBitmap;
        mBitmap = nullptr;
        return false;
    }
    std::memset(mBitmap->Bits(), 0, static_cast<size_t>(mBitmap->BitsLength()));
    return true;
}

bool CViewEcran::getVideoBase(unsigned char*& bits, unsigned long& length,
                              unsigned long& bytesPerRow) {
    if (mBitmap == nullptr) return false;
    bits = static_cast<unsigned char*>(mBitmap->Bits());
    length = static_cast<unsigned long>(mBitmap->BitsLength());
    bytesPerRow = static_cast<unsigned long>(mBitmap->BytesPerRow());
    return bits != nullptr && length != 0 && bytesPerRow != 0;
}

void CViewEcran::AttachedToWindow() {
    BWindow* window = Window();
    if (window == nullptr || !window->Lock()) return;
    BView::AttachedToWindow();
    SetViewColor(0, 0, 0, 255);
    window->Unlock();
}

void CViewEcran::Draw(BRect updateRect) {
    BWindow* window = Window();
    if (mBitmap == nullptr || window == nullptr || !window->Lock()) return;
    // The composer writes the bitmap from the engine thread under its lock.
    if (mBitmap->Lock()) {
        DrawBitmap(mBitmap, updateRect, updateRect);
        mBitmap->Unlock();
    }
    window->Unlock();
}

void CViewEcran::FrameResized(float newWidth, float newHeight) {
    BView::FrameResized(newWidth, newHeight);
}

char CViewEcran::panelKeyAt(long x, long y) {
    if (x > 255) return 0;
    const long cell = x / 64 + (y > 63 ? 4 : 0);
    return (cell >= 0 && cell <= 7) ? static_cast<char>('1' + cell) : 0;
}

unsigned long CViewEcran::keyCode(char first) {
    // Sign-extended to 32 bits, the width of the engine's key word: 0xE9
    // arrives as 0xFFFFFFE9.
    return static_cast<uint32>(static_cast<int32>(static_cast<signed char>(first)));
}

void CViewEcran::MouseDown(BPoint where) {
    MakeFocus(true);
    // Truncation toward zero, as everywhere a real becomes a pixel.
    const long x = static_cast<long>(where.x);
    const long y = static_cast<long>(where.y);
    if (mIsPlayfield) {
        CEngineGate::mouseDown(x, y);
        return;
    }
    const char key = panelKeyAt(x, y);
    if (key != 0) {
        CEngineGate::keyDown(static_cast<unsigned long>(key));
    }
}

void CViewEcran::MouseMoved(BPoint where, uint32 transit, const BMessage* /*dragMessage*/) {
    if (transit == B_ENTERED_VIEW) MakeFocus(true);
    if (!mIsPlayfield) return;
    const long x = static_cast<long>(where.x);
    const long y = static_cast<long>(where.y);
    CEngineGate::mouseMoved(x, y, transit);
}

void CViewEcran::KeyDown(const char* bytes, int32 numBytes) {
    // A held key's repeats arrive as key-downs, as on the old platform, and
    // each selects its slot again: kept, since a full port drops the surplus
    // rather than stalling this thread.
    if (numBytes <= 0 || bytes == nullptr) return;
    CEngineGate::keyDown(keyCode(bytes[0]));
}

void CViewEcran::MessageReceived(BMessage* message) {
    // Everything but a release is dropped on purpose.
    if (message != nullptr && message->what == B_MOUSE_UP) {
        CEngineGate::mouseUp();
    }
}
