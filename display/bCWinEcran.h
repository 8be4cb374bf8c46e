// The game window: the menu bar, the playfield view "ecran1" (640 x 353 onto
// the 1280 x 720 playfield) and the panel view "ecran2" below it. It closes
// only on the second request, once the application has stopped the engine.
#pragma once

#include "platform/interface/Window.h"

class BMessage;
class CViewEcran;

class CWinEcran : public BWindow {
public:
    CWinEcran(BRect frame, const char* title);
    ~CWinEcran() override;

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    bool QuitRequested() override;

    bool init();
    // Engine thread: playfield pixel (x, y) becomes the view's top-left one.
    void setScroll(unsigned long x, unsigned long y);

    CViewEcran* mEcran1 = nullptr;
    CViewEcran* mEcran2 = nullptr;
    bool mForwardQuit = true;
};
