#include "display/bCWinEcran.h"

#include <cstdio>
#include <new>

#include "display/bCEngineGate.h"
#include "display/bCViewEcran.h"
#include "display/bCWindowHost.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/MenuBar.h"
#include "platform/kernel/Kernel.h"

namespace {
constexpr float kMenuBarHeight = 19;
}

CWinEcran::CWinEcran(BRect frame, const char* title)
    : BWindow(BRect(frame.left, frame.top, frame.right, frame.bottom + kMenuBarHeight), title,
              B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE) {}

CWinEcran::~CWinEcran() {
    std::printf("CWinEcran::~CWinEcran -- destructor\n");
}

bool CWinEcran::init() {
    std::printf("CWinEcran::init\n");
    if (InitCheck() != B_OK) return false;
    if (!Lock()) return false;

    BMenuBar* bar = new (std::nothrow)
        BMenuBar(BRect(0, 0, 640, 18), "MainMenuBar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                 B_ITEMS_IN_ROW, true);
    if (bar != nullptr) {
        CWindowHost* host = CWindowHost::current();
        if (host != nullptr && host->mMenu != nullptr) {
            bar->AddItem(host->mMenu);
            host->mMenuGiven = true;
        }
        AddChild(bar);
    }

#if ZORBALT_LEGACY
    const BRect playfield(0, 19, 1280, 739);
    const BRect panel(0, 372, 640, 499);
    const BRect panelBitmap(0, 372, 640, 499);
#else
    const BRect playfield(0, 19, 1279, 738);
    const BRect panel(0, 372, 639, 498);
    // One row taller than the view, so the 128-row panel background fits.
    const BRect panelBitmap(0, 372, 639, 499);
#endif

    mEcran1 = new (std::nothrow) CViewEcran(true, playfield, playfield, "ecran1");
    if (mEcran1 == nullptr || !mEcran1->init()) {
        delete mEcran1;
        mEcran1 = nullptr;
        Unlock();
        return false;
    }
    AddChild(mEcran1);
    mEcran1->ResizeTo(640, 352);

    mEcran2 = new (std::nothrow) CViewEcran(false, panel, panelBitmap, "ecran2");
    if (mEcran2 == nullptr || !mEcran2->init()) {
        delete mEcran2;
        mEcran2 = nullptr;
        Unlock();
        return false;
    }
    AddChild(mEcran2);
    Unlock();
    Show();
    return InitCheck() == B_OK;
}

void CWinEcran::setScroll(unsigned long x, unsigned long y) {
    if (!Lock()) return;
    if (mEcran1 != nullptr) mEcran1->ScrollTo(BPoint(static_cast<float>(x), static_cast<float>(y)));
    Unlock();
}

void CWinEcran::DispatchMessage(BMessage* message, BHandler* handler) {
    // Every release in the window, over whichever view or bar, frees the button.
    if (message != nullptr && message->what == B_MOUSE_UP) {
        CEngineGate::mouseUp();
    }
    BWindow::DispatchMessage(message, handler);
}

bool CWinEcran::QuitRequested() {
    std::printf("CWinEcran::QuitRequested -- %d\n", mForwardQuit ? 1 : 0);
    if (mForwardQuit) {
        // The application stops the engine thread first, then asks again.
        if (be_app != nullptr) be_app->PostMessage(B_QUIT_REQUESTED);
        mForwardQuit = false;
        return false;
    }
    const CWindowHost* host = CWindowHost::current();
    if (host == nullptr) return true;
    // The engine draws into this window until its thread has ended, and only
    // the application knows when that is: a request from the close box, or
    // one that comes while the application is still stopping the engine, is
    // refused. The application asks again once the engine has ended.
    return host->mEngineEnded.load() && find_thread(nullptr) != Thread();
}
