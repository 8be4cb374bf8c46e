// The application object: finds the data folder, builds the game menu,
// creates and starts the game objects and stops them in order on quit.
#pragma once

#include <atomic>

#include "platform/app/Application.h"
#include "platform/storage/Directory.h"

class BMenu;
class BMenuItem;
class BMessage;
class CMoteur;
class CReplaySession;
class CThread;
class CVideo;

class CApplication : public BApplication {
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

    BMenu* mMenu = nullptr;          // handed to the window's menu bar, which owns it
    BMenuItem* mGrafxItem0 = nullptr;
    BMenuItem* mGrafxItem1 = nullptr;  // never created; kept for the handler
    BDirectory mAddonDir;
    // Set once the window's menu bar has taken mMenu; until then it is ours.
    bool mMenuGiven = false;
    // Set by the application thread once its quit has seen the engine
    // thread end; read by the window (on its own thread or under its lock on
    // ours) to know that nothing draws into it any more.
    std::atomic<bool> mEngineEnded{false};
    // Records or plays the game when the command line asks; set before init.
    CReplaySession* mReplay = nullptr;
};

// Null at start; the three game objects are freed by ~CApplication, which
// leaves the pointers as they are.
extern CApplication* gApplication;
extern CMoteur* gMoteur;
extern CVideo* gVideo;
extern CThread* gThreadMoteur;
