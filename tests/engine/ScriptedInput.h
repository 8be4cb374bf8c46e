// A scripted outside world for the real frame loop: the random draws in
// order, the command each frame takes, and a virtual clock on which a frame's
// work takes as long as the test says and the waits take no real time. The
// loop runs on the calling thread and stops after the frames asked for.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CEngineInput.h"
#include "engine/gCMoteur.h"
#include "tests/engine/TestMoteur.h"

// The draw that makes rand_double(high, 0) land in the middle of
// [whole, whole + 1): its whole part is `whole` with no rounding doubt.
inline int drawFor(double whole, double high) {
    return static_cast<int>((whole + 0.5) / high * 2147483647.0);
}
// The same for the legacy build's rand() * n / 32768.
inline int legacyDrawFor(int whole, int n) {
    return (2 * whole + 1) * 32768 / (2 * n);
}

// The draw that gives `whole` for a random integer below n in the build in
// use: rand_double(n, 0)'s whole part, or the legacy rand() * n / 32768.
inline int drawInto(int whole, int n) {
#if ZORBALT_LEGACY
    return legacyDrawFor(whole, n);
#else
    return drawFor(whole, n);
#endif
}

// A draw that makes a sound pick of `count` sounds come up with k, in the
// build in use (the current build takes the whole part of 0..13 mod count).
inline int pickDraw(int k, int count) {
#if ZORBALT_LEGACY
    return legacyDrawFor(k, count);
#else
    (void)count;
    return drawFor(k, 13);
#endif
}

struct ScriptedCommand {
    uint32 code;
    int32 first;
    int32 second;
};

class ScriptedInput : public CEngineInput {
public:
    static constexpr bigtime_t kStart = 1000000000;  // the virtual clock at the loop's start

    explicit ScriptedInput(TestMoteur& engine) : mEngine(engine) { engine.setInput(this); }
    ~ScriptedInput() override { mEngine.setInput(nullptr); }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Draws handed out in order. Once they are used up a draw fails the test,
    // unless a fill value is set, which is then handed out for good.
    void draws(std::initializer_list<int> values) { mDraws.insert(mDraws.end(), values); }
    void fill(int value) { mFill = value; }
    size_t taken() const { return mTaken; }
    size_t left() const { return mDraws.size(); }

    void commandAt(uint32 frame, uint32 code, int32 first = 0, int32 second = 0) {
        mCommands[frame] = {code, first, second};
    }
    // How long frame n's work takes on the virtual clock (default 0).
    void workAt(uint32 frame, bigtime_t micros) { mWork[frame] = micros; }
    // Runs after frame n has been drawn, before its wait.
    void onFrame(std::function<void(uint32 frame)> check) { mCheck = std::move(check); }

    // Runs the real loop for `frames` frames (it may end sooner, when the
    // crowd is gone).
    void play(uint32 frames) {
        mFrames = frames;
        mEngine.mRunning = true;
        mEngine.boucleMoteur();
    }

    bigtime_t now() const { return mNow; }
    const std::vector<bigtime_t>& waits() const { return mWaits; }
    const std::vector<bigtime_t>& frameStarts() const { return mStarts; }
    const std::vector<bigtime_t>& pauses() const { return mPauses; }

    int random() override {
        if (mDraws.empty()) {
            if (!mFill) {
                ADD_FAILURE() << "draw " << mTaken + 1 << " was not scripted";
                return 0;
            }
            // A fault that keeps drawing (the legacy pick draws until it finds
            // a free sound) must fail, not hang: the fill then varies.
            if (++mFills <= kMaxFills) return *mFill;
            if (mFills == kMaxFills + 1) ADD_FAILURE() << "more than " << kMaxFills << " filled draws";
            return int(mFills % 32768);
        }
        const int value = mDraws.front();
        mDraws.pop_front();
        ++mTaken;
        return value;
    }
    bool command(bool taken, uint32& code, int32& first, int32& second) override {
        const auto it = mCommands.find(mFrame);
        if (it == mCommands.end()) return taken;
        code = it->second.code;
        first = it->second.first;
        second = it->second.second;
        return true;
    }
    bigtime_t clock() override { return mNow; }
    // Read at each frame's start, then once more for its wait.
    bigtime_t frameClock() override {
        if (mClockReads++ % 2 == 0) mStarts.push_back(mNow);
        return mNow;
    }
    void frameDone(const CMoteur&, uint32 frame) override {
        EXPECT_EQ(frame, mFrame);
        if (mCheck) mCheck(frame);
        const auto work = mWork.find(frame);
        if (work != mWork.end()) mNow += work->second;
        if (++mFrame >= mFrames) mEngine.mRunning = false;
    }
    void frameWait(sem_id, bigtime_t rest) override {
        mWaits.push_back(rest);
        mNow += rest;
    }
    void closingPause(bigtime_t length) override { mPauses.push_back(length); }

private:
    TestMoteur& mEngine;
    std::deque<int> mDraws;
    std::optional<int> mFill;
    static constexpr size_t kMaxFills = 100000;
    size_t mFills = 0;
    size_t mTaken = 0;
    std::map<uint32, ScriptedCommand> mCommands;
    std::map<uint32, bigtime_t> mWork;
    std::function<void(uint32)> mCheck;
    uint32 mFrames = 0;
    uint32 mFrame = 0;
    uint32 mClockReads = 0;
    bigtime_t mNow = kStart;
    std::vector<bigtime_t> mWaits;
    std::vector<bigtime_t> mStarts;
    std::vector<bigtime_t> mPauses;
};
