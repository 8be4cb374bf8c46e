// The application object: finds the data folder, builds the game menu,
// creates and starts the game objects and stops them in order on quit.
#pragma once

#include "display/bCWindowHost.h"
#include "platform/app/Application.h"
#include "platform/storage/Directory.h"

class BMenu;
class BMenuItem;
class BMessage;
class CReplaySession;

// The window host comes first so that it outlives the application's own
// windows, which ~BApplication quits.
class CApplication : public CWindowHost, public BApplication {
public:
    CApplication();
    ~CApplication() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    void ReadyToRun() override;
    void AboutRequested() override;

    bool init();
    void run();
    // The end-of-game report (defined beside the report's own code).
    void callEndAddOn(long nerds, long shoots);

    // mMenu, mMenuGiven and mEngineEnded are the window host's.
    BMenuItem* mGrafxItem0 = nullptr;
    BMenuItem* mGrafxItem1 = nullptr;  // never created; kept for the handler
    BDirectory mAddonDir;
    // Records or plays the game when the command line asks; set before init.
    CReplaySession* mReplay = nullptr;
};

// Null at start; set by the entry function. The three game objects it
// creates (gMoteur, gVideo, gThreadMoteur, declared beside their classes)
// are freed by ~CApplication, which leaves the pointers as they are.
extern CApplication* gApplication;
