/*
 * Feeds a decoded replay to the engine in place of live input and watches for the game going
 * another way. For each frame command hands out the recorded command, pointer and clock hand out
 * recorded values, and frameDone checks that all were used and moves on. The cursors into the
 * replay's lists run forward through the whole game, while the read index starts again each frame.
 * The first difference is printed and makes moreFrames return false; loopEnded then compares the
 * final state and decides whether to quit the application.
 */
#include "port/replay/CReplayPlayer.h"

#include <cstdio>

#include "display/bCWinEcran.h"
#include "engine/gCMoteur.h"
#include "platform/app/Application.h"
#include "platform/kernel/Kernel.h"
#include "video/bCVideo.h"

namespace {

constexpr int32 kQuitSlot = 7;
// Long enough for any display to show a frame; a display that hangs only
// slows the timedemo down.
constexpr bigtime_t kPresentTimeout = 1000000;

bool isQuit(uint32 code, int32 slot) { return code == CMoteur::kMsgArm && slot == kQuitSlot; }

const char* fieldName(CEngineInput::PointerField field) {
    switch (field) {
        case CEngineInput::kMouseX: return "pointer x";
        case CEngineInput::kMouseY: return "pointer y";
        case CEngineInput::kMouseTransit: return "pointer transit";
        case CEngineInput::kButtonDown: return "button down";
        case CEngineInput::kButtonUp: return "button up";
    }
    return "pointer";
}

std::string pair(int32 x, int32 y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

CReplayPlayer::CReplayPlayer(const CReplay& replay, Options options) : mReplay(replay), mOptions(options) {
    if (mOptions.timedemo) mStats.reserve(replay.frames.size());
}

unsigned CReplayPlayer::seed(unsigned live) {
    (void)live;
    return mReplay.seed;
}

// Opens a frame, and its time is where the frame's timing starts. Live input is overwritten or
// dropped unless it is the quit command, which passes with its own code and slot. On false the
// arguments stay as they came.
bool CReplayPlayer::command(bool taken, uint32& code, int32& first, int32& second) {
    mFrameStart = system_time();
    if (mFirstFrameStart < 0) mFirstFrameStart = mFrameStart;
    if (taken && isQuit(code, first)) {
        // The player's own quit key: it plays as in any game, and ends this one.
        mQuitting = true;
        mAbandoned = true;
        return true;
    }
    if (mAbandoned || mFrame >= mReplay.frames.size()) return false;
    const SReplayFrame& frame = mReplay.frames[mFrame];
    if (!frame.taken) return false;
    code = frame.code;
    first = frame.first;
    second = frame.second;
    // A recorded quit does not set mAbandoned, so the comparisons go on; mQuitting keeps loopEnded
    // from posting a second quit.
    if (isQuit(code, first)) mQuitting = true;
    return true;
}

int32 CReplayPlayer::pointer(PointerField field, int32 live) {
    (void)live;
    // The recorder stores a read only where the field's value changed. If a field last at 0 reads
    // 5, 5, 8 in one frame, there are entries at indexes 0 and 2, and the read between them gets
    // mLast.
    if (!mAbandoned && mFrame < mReplay.frames.size() && mNextRead < mReplay.frames[mFrame].readsEnd &&
        mReplay.reads[mNextRead].index == mReadIndex) {
        const SReplayRead& read = mReplay.reads[mNextRead++];
        if (read.field == field) {
            mLast[field] = read.value;
        } else {
            differ(std::string("the game read ") + fieldName(field) + " where the replay holds " +
                       fieldName(read.field),
                   mFrame);
        }
    }
    // Reads without an entry count too, as in the recorder; leaving one out would shift every
    // later match in the frame.
    ++mReadIndex;
    return mLast[field];
}

bigtime_t CReplayPlayer::clock() {
    if (mAbandoned || mFrame >= mReplay.frames.size()) return mLastClock;
    if (mNextClock < mReplay.frames[mFrame].clocksEnd) {
        mLastClock = mReplay.clocks[mNextClock++];
    } else {
        // The last value is given again, so the game can finish the frame before moreFrames stops
        // it.
        differ("the game read the clock more often than recorded", mFrame);
    }
    return mLastClock;
}

void CReplayPlayer::frameDone(const CMoteur& engine, uint32 frame) {
    (void)frame;
    if (!mAbandoned && mFrame < mReplay.frames.size()) {
        const SReplayFrame& recorded = mReplay.frames[mFrame];
        if (mNextRead != recorded.readsEnd)
            differ("the game read the pointer fewer times than recorded", mFrame);
        if (mNextClock != recorded.clocksEnd)
            differ("the game read the clock fewer times than recorded", mFrame);
        // Moves to the recorded ends even after a difference, so that the next frame starts at its
        // own entries.
        mNextRead = recorded.readsEnd;
        mNextClock = recorded.clocksEnd;
        if (mNextCheck < mReplay.checks.size() && mReplay.checks[mNextCheck].frame == mFrame) {
            compare(engine.check(), mReplay.checks[mNextCheck++].values, mFrame);
        }
    }
    if (mOptions.timedemo) {
        // Taken before Sync, so a frame's own figure leaves out the wait for the display; the
        // total time in loopEnded includes it.
        mStats.add(system_time() - mFrameStart);
        // The engine holds no lock here, and the display never waits for it.
        if (mOptions.present && gVideo != nullptr && gVideo->mWindow != nullptr) {
            gVideo->mWindow->Sync(kPresentTimeout);
        }
    }
    ++mFrame;
    mReadIndex = 0;
}

bool CReplayPlayer::moreFrames() { return !failed() && !mAbandoned && mFrame < mReplay.frames.size(); }

void CReplayPlayer::loopEnded(const CMoteur& engine, uint32 frames) {
    (void)frames;
    const bigtime_t end = system_time();
    const SEngineCheck now = engine.check();
    const bool ranOut = mFrame >= mReplay.frames.size();
    // mFrame counts finished frames, so the last one played is one less; with none played it stays
    // 0 instead of wrapping.
    const uint32 lastPlayed = mFrame == 0 ? 0 : mFrame - 1;
    if (!failed() && !mAbandoned) {
        if (ranOut) {
            // The replay's end holds just the nerds left and the shots. The other values are
            // copied from the present state, so they cannot count as different.
            SEngineCheck recorded = now;
            recorded.nerdsLeft = mReplay.endNerdsLeft;
            recorded.shots = mReplay.endShots;
            compare(now, recorded, lastPlayed);
        } else if (now.nerdsLeft == 0) {
            differ("the crowd is gone, while the replay goes on to frame " +
                       std::to_string(mReplay.frames.size() - 1),
                   lastPlayed);
        }
    }
    if (mOptions.timedemo) {
        mSummary = std::string(CReplay::thisProgramName()) + ": " +
                   mStats.summary(mFirstFrameStart < 0 ? 0 : end - mFirstFrameStart);
        std::fprintf(stderr, "%s\n", mSummary.c_str());
    }
    // Stopped by the application (the menu, the close box): it is quitting.
    const bool stoppedByApplication = !ranOut && !failed() && now.nerdsLeft != 0 && !mAbandoned;
    if (mQuitting || stoppedByApplication) return;
    if (failed() || mOptions.timedemo || mReplay.ending == CReplay::Ending::kStopped) quitGame();
    // Otherwise the game was won: its end report shows, as in the recording.
}

void CReplayPlayer::differ(const std::string& what, uint32 frame) {
    // The first difference is kept and printed; later ones are dropped.
    if (failed()) return;
    mMismatch = std::string(CReplay::thisProgramName()) + ": replay differs at frame " +
                std::to_string(frame) + ": " + what;
    std::fprintf(stderr, "%s\n", mMismatch.c_str());
    // Stored last, with release order: a thread that sees true through the acquire load in
    // failed() also sees the finished mMismatch.
    mFailed.store(true, std::memory_order_release);
}

void CReplayPlayer::compare(const SEngineCheck& now, const SEngineCheck& recorded, uint32 frame) {
    const char* name = now.firstDifference(recorded);
    if (name == nullptr) return;
    const std::string what(name);
    std::string values;
    if (what == "nerds left") {
        values = std::to_string(now.nerdsLeft) + ", recorded " + std::to_string(recorded.nerdsLeft);
    } else if (what == "shots") {
        values = std::to_string(now.shots) + ", recorded " + std::to_string(recorded.shots);
    } else if (what == "weapon") {
        values = std::to_string(now.weapon) + ", recorded " + std::to_string(recorded.weapon);
    } else if (what == "scroll") {
        values = pair(now.scrollX, now.scrollY) + ", recorded " + pair(recorded.scrollX, recorded.scrollY);
    } else {
        // Any name not handled above ends here and shows the crowd value, in hex.
        char hex[64];
        std::snprintf(hex, sizeof hex, "check value %08x, recorded %08x", now.crowd, recorded.crowd);
        values = hex;
    }
    differ(what + " " + values, frame);
}

void CReplayPlayer::quitGame() {
    // Posting puts the message in the application's queue, so the engine thread does not wait for
    // the quit to be handled.
    if (be_app != nullptr) be_app->PostMessage(B_QUIT_REQUESTED);
}
