#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/engine/EnginePort.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/RecordingApp.h"
#include "tests/engine/TestMoteur.h"
#include "tests/engine/Watchdog.h"

namespace {

const uint32 kEnd = FourCC("cEnd");

// Points the globals at the test's engine and engine thread.
class EngineGlobals {
public:
    EngineGlobals(CMoteur& engine, CThread& thread) : mMoteur(gMoteur), mThread(gThreadMoteur) {
        gMoteur = &engine;
        gThreadMoteur = &thread;
    }
    ~EngineGlobals() {
        gMoteur = mMoteur;
        gThreadMoteur = mThread;
    }

private:
    CMoteur* mMoteur;
    CThread* mThread;
};

void post(const char (&code)[5], long first, long second) {
    gThreadMoteur->postMessage(gThreadMoteur, FourCC(code), static_cast<unsigned long>(first),
                               reinterpret_cast<void*>(static_cast<intptr_t>(second)));
}

// Queued on the engine thread itself before its loop starts, so that all of
// it waits in the port when the first frame begins.
void queueThenRun() {
    post("mArm", 3, 0);  // electrocution: the held nerd keeps burning
    post("zzzz", 1, 2);  // not a command: read and ignored
    post("mFuz", 1000, 600);
    post("mFuz", 1000, 600);
    post("mFuz", 1000, 600);
    CMoteur::threadEntryPoint();
}

TEST(FrameLoop, HandlesOneCommandPerFrameInOrderAndReportsTheEndOnce) {
    RecordingApp app;
    FakeComposer composer;
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(100, 100, 2.0, 0.0);
    engine.nerd(0).mElectrocuted = true;
    engine.nerd(0).mLife = 3;  // burns out in the third frame
    CThread thread;
    EngineGlobals globals(engine, thread);
    ASSERT_TRUE(thread.launch(queueThenRun, 1));
    {
        Watchdog watchdog(engine);
        thread.waitForEnd();
    }
    // Frame 1 took the weapon, frame 2 the unknown code, frame 3 one shot.
    EXPECT_EQ(app.drain(), (std::vector<AppMessage>{{kEnd, 200, 1}}));
    EXPECT_EQ(engine.mWeapon, CMoteur::kElectro);
    unsigned long code = 0;
    unsigned long value = 0;
    void* data = nullptr;
    int left = 0;
    while (thread.receiveMessage(code, value, data)) ++left;
    EXPECT_EQ(left, 2);
}

TEST(FrameLoop, ClearingTheRunningFlagEndsTheGameWithoutTheEndMessage) {
    RecordingApp app;
    FakeComposer composer;
    TestMoteur engine(3);
    for (uint32 i = 0; i < 3; ++i) engine.nerd(i) = TestMoteur::living(100 + 200 * int32(i), 300, 3.0, 0.5);
    engine.mWeapon = CMoteur::kElectro;
    CThread thread;
    EngineGlobals globals(engine, thread);
    ASSERT_TRUE(thread.launch(CMoteur::threadEntryPoint, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    engine.mRunning = false;
    {
        Watchdog watchdog(engine);
        thread.waitForEnd();
    }
    EXPECT_TRUE(app.drain().empty());
    // The game opened on the rifle and the lower right quarter.
    EXPECT_EQ(engine.mWeapon, CMoteur::kFusil);
    EXPECT_EQ(composer.video().mScrollX, 640u);
    EXPECT_EQ(composer.video().mScrollY, 360u);
    EXPECT_EQ(engine.mShots, 0u);
    EXPECT_EQ(engine.mNerdsLeft, 3u);
    EXPECT_NE(engine.nerd(0).mX, 100);  // it walked
}

// Actions hold the idle sounds back; a redraw, an unknown code, an idle
// weapon step and a mere pointer motion do not.
TEST(FrameLoop, OnlyThePlayersCommandsAndRunningWeaponsAreActions) {
    struct Command {
        uint32 code;
        bool action;
    };
    const Command commands[] = {{FourCC("mArm"), true}, {FourCC("mFuz"), true},  {FourCC("mExp"), true},
                                {FourCC("mElc"), true}, {FourCC("rdrw"), false}, {FourCC("cEnd"), false}};
    for (const Command& c : commands) {
        TestMoteur engine(0);
        EXPECT_EQ(engine.runCommand(c.code, 0, 0), c.action) << std::hex << c.code;
    }
    struct Step {
        int32 mode;
        bool buttonDown;
        bool action;
    };
    const Step steps[] = {{CMoteur::kFusil, true, false},    {CMoteur::kUzi, false, false},
                          {CMoteur::kUzi, true, true},       {CMoteur::kRouleau, false, true},
                          {CMoteur::kExplose, true, false},  {CMoteur::kElectro, true, false},
#if ZORBALT_LEGACY
                          {CMoteur::kCoca, false, false},
#else
                          {CMoteur::kCoca, false, true},
#endif
    };
    for (const Step& s : steps) {
        TestMoteur engine(0);
        engine.mWeapon = s.mode;
        engine.mouseMoved(300, 300, 1);
        engine.mButtonDown = s.buttonDown;
        EXPECT_EQ(engine.weaponStep(), s.action) << "mode " << s.mode << " button " << s.buttonDown;
    }
}

TEST(FrameLoop, TheQuitSlotAsksTheApplicationAndKeepsTheMode) {
    RecordingApp app;
    TestMoteur engine(0);
    engine.mWeapon = CMoteur::kExplose;
    EXPECT_TRUE(engine.runCommand(FourCC("mArm"), 7, 0));
    EXPECT_EQ(engine.mWeapon, CMoteur::kExplose);
    EXPECT_EQ(app.drain(), (std::vector<AppMessage>{{B_QUIT_REQUESTED, 0, 0}}));
}

}  // namespace
