// One view of the game window over an 8-bit indexed bitmap that the frame
// composer writes into; it routes pointer and key events to the engine.
#pragma once

#include "platform/interface/View.h"

class BBitmap;
class BMessage;

class CViewEcran : public BView {
public:
    CViewEcran(bool isPlayfield, BRect frame, BRect bitmapRect, const char* name);
    ~CViewEcran() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float newWidth, float newHeight) override;

    bool init();
    bool getVideoBase(unsigned char*& bits, unsigned long& length, unsigned long& bytesPerRow);

    // The panel's left 256 columns: two rows of four 64-pixel cells acting
    // as the keys '1' to '8'. 0 when the point is outside them.
    static char panelKeyAt(long x, long y);
    // The key word the engine receives for a key's first byte.
    static unsigned long keyCode(char first);

    bool mIsPlayfield;
    BRect mBitmapRect;
    BBitmap* mBitmap = nullptr;
};
