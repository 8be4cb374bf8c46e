// What the game window takes from the application that runs the game: the
// game menu for its bar, and word that the engine thread has ended. The
// application is one; as the platform's be_app, it makes itself the current
// host while it lives, and the window finds it there.
#pragma once

#include <atomic>

class BMenu;

class CWindowHost {
public:
    CWindowHost(const CWindowHost&) = delete;
    CWindowHost& operator=(const CWindowHost&) = delete;

    // Null when no application runs the game (tests of the window alone).
    static CWindowHost* current() { return sCurrent.load(); }

    BMenu* mMenu = nullptr;  // handed to the window's menu bar, which owns it
    // Set once the window's menu bar has taken mMenu; until then it is ours.
    bool mMenuGiven = false;
    // Set by the application thread once its quit has seen the engine
    // thread end; read by the window (on its own thread or under its lock on
    // ours) to know that nothing draws into it any more.
    std::atomic<bool> mEngineEnded{false};

protected:
    CWindowHost();
    ~CWindowHost();

private:
    static inline std::atomic<CWindowHost*> sCurrent{nullptr};
};
