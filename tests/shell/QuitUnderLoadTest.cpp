// The real game, in-process, pushed the way players push it: bursts of input
// far beyond what the engine takes (one command a frame), input after its
// loop has ended, and close requests again and again while it stops. The
// window must go on answering, the quit must complete with its traces, and
// the window must close only once the engine thread has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/bCApplication.h"
#include "display/bCWinEcran.h"
#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "platform/interface/InterfaceDefs.h"
#include "system/bCThread.h"
#include "tests/shell/GameSession.h"
#include "tests/shell/ProgramFolder.h"

using namespace shelltest;
namespace seam = zorbalt::platform::testing;

namespace {

const std::vector<std::string> kQuitPrefixes = {"CApplication::QuitRequested", "CWinEcran::QuitRequested",
                                                "CWinEcran::~CWinEcran"};

const std::vector<std::string> kAppQuit = {
    "CApplication::QuitRequested",
    "CApplication::QuitRequested -- arret moteur",
    "CApplication::QuitRequested -- attend fin thread",
    "CApplication::QuitRequested -- apres fin thread",
};

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

// The window's destructor comes once, after the engine thread was seen to
// end, straight after the request that let it close.
void ExpectClosedAfterTheEngine(const std::vector<std::string>& lines) {
    const auto destructor = std::find(lines.begin(), lines.end(), "CWinEcran::~CWinEcran -- destructor");
    ASSERT_NE(destructor, lines.end());
    EXPECT_EQ(Count(lines, *destructor), 1u);
    const auto ended = std::find(lines.begin(), lines.end(), "CApplication::QuitRequested -- apres fin thread");
    EXPECT_LT(ended, destructor);
    EXPECT_EQ(*(destructor - 1), "CWinEcran::QuitRequested -- 0");
}

void Press(CWinEcran* window, const char* text, uint32 modifiers = 0) {
    seam::InjectKeyDown(window, text, 0, modifiers);
}

// Weapon keys and clicks on the playfield and the panel, `rounds` times
// 100 of them, each round waited for: the window must keep answering.
void Burst(CWinEcran* window, int rounds) {
    static const char* const kKeys[] = {"1", "2", "3", "4", "6", "7", "f", "c"};
    seam::InjectMouseMove(window, BPoint(320, 200));
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 25; ++i) {
            Press(window, kKeys[(round + i) % 8]);
            seam::InjectMouseDown(window, BPoint(100 + i * 10, 150));
            seam::InjectMouseUp(window, BPoint(100 + i * 10, 150));
            seam::InjectMouseDown(window, BPoint(i % 4 * 64 + 10, 19 + 353 + 10));  // a panel slot
            seam::InjectMouseUp(window, BPoint(i % 4 * 64 + 10, 19 + 353 + 10));
        }
        ASSERT_TRUE(seam::Sync(window)) << "the window stopped answering in round " << round;
    }
}

// "Grafx by Vog" by its shortcut: the application posts a redraw each time.
void GrafxByVog(CWinEcran* window, int times) {
    for (int i = 1; i <= times; ++i) {
        Press(window, "s", B_COMMAND_KEY);
        // Within the window's own queue, which drops what it cannot hold.
        if (i % 50 == 0) {
            ASSERT_TRUE(seam::Sync(window));
        }
    }
}

// An alert that stays open until the test lets it go, as a player reading it.
class HeldAlerts {
public:
    HeldAlerts() {
        seam::SetAlertAnswerer([this](const AlertRecord& record) {
            std::unique_lock<std::mutex> lock(mMutex);
            mTitles.push_back(record.title);
            mChanged.notify_all();
            mChanged.wait(lock, [&] { return mReleased > 0; });
            --mReleased;
            return int32(0);
        });
    }
    ~HeldAlerts() { seam::SetAlertAnswerer(nullptr); }

    bool waitOpen(size_t count) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return mTitles.size() >= count; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mReleased;
        mChanged.notify_all();
    }
    std::vector<std::string> titles() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mTitles;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mTitles;
    int mReleased = 0;
};

TEST(QuitUnderLoadTest, ThousandsOfKeysAndClicksInABurstThenAltQQuitsWithItsTraces) {
    ProgramFolder folder;
    folder.copyAllData();
    AlertLog alerts;
    const SessionResult run = RunGame([](CApplication&, CWinEcran* window) {
        Burst(window, 40);  // 4000 keys, 8000 clicks
        Press(window, "q", B_COMMAND_KEY);
    });
    ASSERT_TRUE(run.started) << run.output;
    const auto lines = LinesStartingWith(run.output, kQuitPrefixes);
    std::vector<std::string> expected = kAppQuit;
    expected.push_back("CWinEcran::QuitRequested -- 1");
    expected.insert(expected.end(), kAppQuit.begin(), kAppQuit.end());
    expected.push_back("CWinEcran::QuitRequested -- 0");
    expected.push_back("CWinEcran::~CWinEcran -- destructor");
    EXPECT_EQ(lines, expected) << run.output;
}

// Nothing drains the port once the loop has ended: in the closing pause and
// after it, keys, clicks and "Grafx by Vog" (which posts a redraw from the
// application thread) must still be answered, and the quit still complete.
TEST(QuitUnderLoadTest, InputDuringTheClosingPauseAndAfterTheLoopHasEnded) {
    ProgramFolder folder;
    folder.copyAllData();
    AlertLog alerts;
    const SessionResult run = RunGame([&](CApplication& app, CWinEcran* window) {
        gMoteur->mRunning = false;  // the loop ends as after the last nerd
        Burst(window, 5);
        GrafxByVog(window, 300);
        gThreadMoteur->waitForEnd();
        Burst(window, 5);
        GrafxByVog(window, 300);
        // The application thread still answers: the report of a game's end.
        app.PostMessage(FourCC("cEnd"));
        ASSERT_TRUE(alerts.waitFor(1));
        Press(window, "q", B_COMMAND_KEY);
    });
    ASSERT_TRUE(run.started) << run.output;
    EXPECT_EQ(alerts.records().at(0).title, "Zorbalt End");
    ExpectClosedAfterTheEngine(LinesStartingWith(run.output, kQuitPrefixes));
}

// Close requests repeated while the application is still stopping the
// engine (in its closing pause) or cannot yet (an alert is open): each
// prints its trace and is refused, and the window closes only after the
// engine thread has ended.
TEST(QuitUnderLoadTest, RepeatedCloseRequestsNeverCloseTheWindowUnderTheEngine) {
    struct Case {
        const char* name;
        std::function<void(CApplication&, CWinEcran*, HeldAlerts&)> script;
        size_t refused;  // close requests answered "-- 0" and refused
    };
    auto closeBoxes = [](CWinEcran* window, int count) {
        for (int i = 0; i < count; ++i) {
            seam::InjectCloseBox(window);
            ASSERT_TRUE(seam::Sync(window));
        }
    };
    const Case cases[] = {
        {"close box twice", [&](CApplication&, CWinEcran* w, HeldAlerts&) { closeBoxes(w, 2); }, 1},
        {"close box three times", [&](CApplication&, CWinEcran* w, HeldAlerts&) { closeBoxes(w, 3); }, 2},
        {"close box twice in the closing pause of Alt+Q",
         [&](CApplication&, CWinEcran* w, HeldAlerts&) {
             Press(w, "q", B_COMMAND_KEY);
             // The pause lasts six seconds; the application waits in it.
             std::this_thread::sleep_for(std::chrono::seconds(1));
             closeBoxes(w, 2);
         },
         1},
        {"close box twice with the about box open",
         [&](CApplication& app, CWinEcran* w, HeldAlerts& held) {
             app.PostMessage(B_ABOUT_REQUESTED);
             ASSERT_TRUE(held.waitOpen(1));
             closeBoxes(w, 2);
             // The engine still runs and draws: the window must still be there.
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             ASSERT_TRUE(seam::Sync(w));
             held.release();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        folder.copyAllData();
        HeldAlerts held;
        const SessionResult run = RunGame([&](CApplication& app, CWinEcran* window) { c.script(app, window, held); });
        ASSERT_TRUE(run.started) << run.output;
        const auto lines = LinesStartingWith(run.output, kQuitPrefixes);
        // One more "-- 0" than refused: the application's own, which closes.
        EXPECT_EQ(Count(lines, "CWinEcran::QuitRequested -- 0"), c.refused + 1) << run.output;
        EXPECT_EQ(Count(lines, "CWinEcran::QuitRequested -- 1"), 1u) << run.output;
        ExpectClosedAfterTheEngine(lines);
    }
}

}  // namespace
