// Plays a recorded game back: the engine reads the recorded inputs instead
// of the live ones, and the game is checked against the recording every 25
// frames and at its end. Live input is ignored but for the quit keys (weapon
// slot 7); the menu and the close box stop the game as usual, since they
// reach the application, not the engine.
//
// A timedemo plays the same inputs as fast as it can: no frame wait, no
// sound, no end report; it then prints its figures and quits.
//
// Threads: called on the engine thread (the seed on the thread running
// init); failed() and the lines may be read once the engine thread has ended.
#pragma once

#include <atomic>
#include <string>

#include "engine/CEngineInput.h"
#include "port/replay/CFrameStats.h"
#include "port/replay/CReplay.h"

class CReplayPlayer : public CEngineInput {
public:
    struct Options {
        bool timedemo = false;
        bool present = true;  // a timedemo waits until each frame is on screen
    };

    // The replay must outlive the game.
    CReplayPlayer(const CReplay& replay, Options options);

    // The game went another way than the recording.
    bool failed() const { return mFailed.load(std::memory_order_acquire); }
    // The line printed for the first difference, or empty.
    const std::string& mismatch() const { return mMismatch; }
    // The timedemo's line, once the loop has ended.
    const std::string& summary() const { return mSummary; }

    unsigned seed(unsigned live) override;
    bool command(bool taken, uint32& code, int32& first, int32& second) override;
    int32 pointer(PointerField field, int32 live) override;
    bigtime_t clock() override;
    void frameDone(const CMoteur& engine, uint32 frame) override;
    bool soundWanted() override { return !mOptions.timedemo; }
    bool paced() override { return !mOptions.timedemo; }
    bool moreFrames() override;
    bool reportsEnd() override { return !mOptions.timedemo; }
    void loopEnded(const CMoteur& engine, uint32 frames) override;

private:
    void differ(const std::string& what, uint32 frame);
    void compare(const SEngineCheck& now, const SEngineCheck& recorded, uint32 frame);
    void quitGame();

    const CReplay& mReplay;
    const Options mOptions;
    uint32 mFrame = 0;  // the frame being played, from 0
    uint32 mReadIndex = 0;
    uint32 mNextRead = 0;
    uint32 mNextClock = 0;
    size_t mNextCheck = 0;
    int32 mLast[CEngineInput::kButtonUp + 1] = {};
    bigtime_t mLastClock = 0;
    bool mQuitting = false;   // a quit key, recorded or live, has asked the application to quit
    bool mAbandoned = false;  // the player pressed a quit key: the recording no longer applies
    std::atomic<bool> mFailed{false};
    std::string mMismatch;
    std::string mSummary;
    CFrameStats mStats;
    bigtime_t mFrameStart = 0;
    bigtime_t mFirstFrameStart = -1;
};
