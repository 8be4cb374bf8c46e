/*
 * Builds the menu and the game objects, starts the engine thread, and on quit takes them down in
 * an order that keeps that thread off freed objects. init() does the whole start-up and gives up
 * at the first failure, leaving what it has made to the destructor. run() then handles messages
 * until a quit is accepted. QuitRequested() ends the engine thread before the windows are asked to
 * close, and the destructor frees what that thread used.
 */
#include "app/bCApplication.h"

#include <cstdio>
#include <new>

#include "display/bCEngineGate.h"
#include "port/replay/bCReplaySession.h"
#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/app/OutsideQuit.h"
#include "platform/interface/Alert.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuItem.h"
#include "platform/storage/Entry.h"
#include "system/bCThread.h"
#include "video/bCVideo.h"

CApplication* gApplication = nullptr;

namespace {

constexpr uint32 kGrafxVog = FourCC("gVog");
constexpr uint32 kGrafxTav = FourCC("gTav");
constexpr uint32 kFullScreen = FourCC("GamK");
constexpr uint32 kWindowedScreen = FourCC("WinK");

#if ZORBALT_LEGACY
constexpr const char* kAboutText =
    "\"Zorbalt\" for BeOS PR2/R3\n"
    "A game by Qwex\n"
    "\n"
    "Release 1.0, August 1997\n"
    "First shown at the Nerd Party, summer 1997\n"
    "\n"
    "Mail: qwex@mail.example.net\n"
    "Web: http://qwex.example.net/\n"
    "\n"
    "Thanks to Mlox for Glimmer\n"
    "and to Brun for Sprocket\n"
    "Graphics by Vog and Tavro";
#else
constexpr const char* kAboutText =
    "\"Zorbalt\" for BeOS R4\n"
    "A game by Qwex\n"
    "\n"
    "Release 1.0.2, April 2000\n"
    "First shown at the Nerd Party, summer 1997\n"
    "\n"
    "Mail: qwex@example.org\n"
    "Web: http://www.example.org/zorbalt/\n"
    "Graphics by Vog and Tavro\n"
    "\n"
    "Thanks to Mlox for Glimmer\n"
    "and to Brun for Sprocket";
#endif

}  // namespace

CApplication::CApplication() : BApplication("application/x-qwex-zorbalt") {}

CApplication::~CApplication() {
    std::printf("CApplication::~CApplication -- destructor\n");
    // init() named this object as the target, so it is withdrawn before the object goes.
    zorbalt::platform::SetQuitTarget(nullptr);
    // No window event may reach the engine from here on.
    CEngineGate::close();
    // Only after an exception can the engine thread still be running here;
    // it must leave its loop, since deleting its wrapper waits for it.
    if (gMoteur != nullptr) gMoteur->stopRunning();
    // The thread runs CMoteur::threadEntryPoint, so it must be gone before the engine and the
    // video are freed. After an early failure in init() these pointers may be null, which delete
    // accepts.
    delete gThreadMoteur;
    delete gMoteur;
    delete gVideo;
    mAddonDir.Unset();
    if (!mMenuGiven) delete mMenu;
}

bool CApplication::init() {
    // A termination signal or the desktop going away quits as "Quit Zorbalt".
    zorbalt::platform::SetQuitTarget(this);
    zorbalt::platform::CatchQuitSignals();
    // The data folder is looked up beside the program file, not in the working directory, so the
    // game can be started from anywhere. A missing "zorbalt_addon" ends the start-up, even in the
    // build whose callEndAddOn() does not read mAddonDir.
    app_info info;
    if (GetAppInfo(&info) != B_OK) return false;
    BEntry program;
    if (program.SetTo(&info.ref, false) != B_OK) return false;
    BDirectory programDir;
    if (program.GetParent(&programDir) != B_OK) return false;
    BEntry addon;
    if (programDir.FindEntry("zorbalt_addon", &addon, false) != B_OK) return false;
    if (mAddonDir.SetTo(&addon) != B_OK) return false;

    // The menu comes before the game objects because CWinEcran::init() takes mMenu from the window
    // host, and its bar stays empty if the pointer is still null.
    mMenu = new (std::nothrow) BMenu("Zorbalt", B_ITEMS_IN_COLUMN);
    if (mMenu == nullptr) return false;

    // Without a target of its own, an item sends its message to the window that holds the menu,
    // not to the application.
    BMenuItem* about = new BMenuItem("About Zorbalt\u2026", new BMessage(B_ABOUT_REQUESTED));
    about->SetTarget(this);
    mMenu->AddItem(about);
    mMenu->AddSeparatorItem();

    mGrafxItem0 = new BMenuItem("Grafx by Vog", new BMessage(kGrafxVog), 'S', 0);
    mGrafxItem0->SetTarget(this);
    mGrafxItem0->SetMarked(true);
    mMenu->AddItem(mGrafxItem0);
    mMenu->AddSeparatorItem();
    mGrafxItem1 = nullptr;

    // The game always runs in its window; these two only show that mode.
    BMenuItem* fullScreen = new BMenuItem("Full Screen", new BMessage(kFullScreen));
    fullScreen->SetEnabled(false);
    mMenu->AddItem(fullScreen);
    BMenuItem* windowed = new BMenuItem("Windowed Screen", new BMessage(kWindowedScreen));
    windowed->SetEnabled(false);
    windowed->SetMarked(true);
    mMenu->AddItem(windowed);
    mMenu->AddSeparatorItem();

    BMenuItem* quit = new BMenuItem("Quit Zorbalt", new BMessage(B_QUIT_REQUESTED), 'Q', 0);
    quit->SetTarget(this);
    mMenu->AddItem(quit);

    std::printf("CApplication::init\n");

    gMoteur = new (std::nothrow) CMoteur;
    gVideo = new (std::nothrow) CVideo;
    gThreadMoteur = new (std::nothrow) CThread;
    if (gMoteur == nullptr || gVideo == nullptr || gThreadMoteur == nullptr) return false;
    // Attached before the init calls, since the engine asks its input source for the seed and
    // whether sound is wanted during CMoteur::init().
    if (mReplay != nullptr) mReplay->attach(*gMoteur, *gVideo);

    if (!gVideo->init()) return false;
    if (!gMoteur->init()) return false;
    if (!gThreadMoteur->init()) return false;
    if (!gThreadMoteur->launch(CMoteur::threadEntryPoint, 1)) return false;
    // Opened last, so pointer and key events that come during start-up are dropped, and a failed
    // start-up leaves the gate closed.
    CEngineGate::open(gMoteur);
    return true;
}

void CApplication::run() {
    std::printf("CApplication::run\n");
    Run();
}

void CApplication::ReadyToRun() {
    std::printf("CApplication::ReadyToRun\n");
}

void CApplication::AboutRequested() {
    BAlert* alert = new (std::nothrow) BAlert("Zorbalt - About box", kAboutText, "    OK    ",
                                              nullptr, nullptr, B_WIDTH_FROM_WIDEST, B_INFO_ALERT);
    if (alert != nullptr) alert->Go();
}

void CApplication::MessageReceived(BMessage* message) {
    switch (message->what) {
        case CMoteur::kMsgEnd:
            callEndAddOn(message->FindInt32("nerd"), message->FindInt32("shoot"));
            break;
        case kGrafxVog:
        case kGrafxTav: {
            // One flag drives both marks, so they cannot agree: kGrafxVog stores set 0 and marks
            // the first item, kGrafxTav stores 1 and unmarks it.
            const bool vog = message->what == kGrafxVog;
            if (gVideo != nullptr) gVideo->mGrafxSet.store(vog ? 0 : 1, std::memory_order_relaxed);
            if (gMoteur != nullptr) gMoteur->redrawArme();
            if (mGrafxItem0 != nullptr) mGrafxItem0->SetMarked(vog);
            if (mGrafxItem1 != nullptr) mGrafxItem1->SetMarked(!vog);
            break;
        }
        default:
            BApplication::MessageReceived(message);
            break;
    }
}

// This can run twice for one quit. When "Quit Zorbalt" comes first, the base class asks the game
// window, which still has mForwardQuit set: it posts a new quit request and refuses. The second
// pass finds the engine already stopped and the window agrees, so each step here must bear
// repeating.
bool CApplication::QuitRequested() {
    std::printf("CApplication::QuitRequested\n");
    std::printf("CApplication::QuitRequested -- arret moteur\n");
    // The stop request must precede waitForEnd(), or a game still in play would keep this thread
    // waiting.
    if (gMoteur != nullptr) gMoteur->stopRunning();
    // With the desktop gone nobody hears the closing sound, so the engine's
    // closing pause is cut short, unlike the game's; the traces stay the same.
    if (gThreadMoteur != nullptr && zorbalt::platform::DesktopGone()) gThreadMoteur->interruptWaits();
    std::printf("CApplication::QuitRequested -- attend fin thread\n");
    if (gThreadMoteur != nullptr) gThreadMoteur->waitForEnd();
    // Set after the wait and before the base call: CWinEcran::QuitRequested() refuses to close
    // while this is false.
    mEngineEnded.store(true);
    std::printf("CApplication::QuitRequested -- apres fin thread\n");
    return BApplication::QuitRequested();
}
