/*
 * Hands the engine the wrapped source's answers and keeps them in flat lists shared by all frames.
 * The current frame's command waits in mFrame, while pointer changes and clock readings are
 * appended as they come. frameDone closes the frame with the end positions of both lists, so a
 * frame owns the entries from the previous frame's ends up to its own. loopEnded adds the result
 * and writes the file if one is open.
 */
#include "engine/CReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/CReplayFile.h"
#include "engine/gCMoteur.h"

namespace {
// Half an hour of play, so that a game's lists never grow on the engine
// thread; longer games still record, with the odd reallocation.
constexpr size_t kFramesReserved = 45000;
constexpr size_t kReadsReserved = 1u << 16;
}  // namespace

CReplayRecorder::CReplayRecorder(CEngineInput& inner) : mInner(inner) {
    mReplay.frames.reserve(kFramesReserved);
    mReplay.reads.reserve(kReadsReserved);
    // The loop reads the clock at most twice a frame, plus once before the first.
    mReplay.clocks.reserve(kFramesReserved * 2);
    mReplay.checks.reserve(kFramesReserved / CReplay::kCheckPeriod + 1);
}

CReplayRecorder::~CReplayRecorder() {
    if (mFile != nullptr) std::fclose(mFile);
}

bool CReplayRecorder::open(const char* path, std::string& error) {
    mFile = std::fopen(path, "wb");
    if (mFile == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    mPath = path;
    return true;
}

unsigned CReplayRecorder::seed(unsigned live) {
    mReplay.seed = mInner.seed(live);
    return mReplay.seed;
}

bool CReplayRecorder::command(bool taken, uint32& code, int32& first, int32& second) {
    mFrame.taken = mInner.command(taken, code, first, second);
    if (mFrame.taken) {
        mFrame.code = code;
        mFrame.first = first;
        mFrame.second = second;
    }
    return mFrame.taken;
}

// Stores a value only when it differs from the last one seen for that field, in this frame or an
// earlier one. The index counts unchanged reads too: if the first and third reads of a frame
// change and the second does not, indices 0 and 2 are stored.
int32 CReplayRecorder::pointer(PointerField field, int32 live) {
    const int32 value = mInner.pointer(field, live);
    if (value != mLast[field]) {
        SReplayRead read;
        read.index = mReadIndex;
        read.field = field;
        read.value = value;
        mReplay.reads.push_back(read);
        mLast[field] = value;
    }
    ++mReadIndex;
    return value;
}

bigtime_t CReplayRecorder::clock() {
    const bigtime_t now = mInner.clock();
    mReplay.clocks.push_back(now);
    return now;
}

void CReplayRecorder::frameDone(const CMoteur& engine, uint32 frame) {
    const uint32 number = uint32(mReplay.frames.size());
    if (CReplay::isCheckFrame(number)) mReplay.checks.push_back({number, engine.check()});
    mFrame.readsEnd = uint32(mReplay.reads.size());
    mFrame.clocksEnd = uint32(mReplay.clocks.size());
    mReplay.frames.push_back(mFrame);
    // A fresh record, so a frame without a command does not inherit this one's.
    mFrame = SReplayFrame();
    mReadIndex = 0;
    mInner.frameDone(engine, frame);
}

void CReplayRecorder::loopEnded(const CMoteur& engine, uint32 frames) {
    const SEngineCheck end = engine.check();
    mReplay.ending = end.nerdsLeft == 0 ? CReplay::Ending::kCrowdGone : CReplay::Ending::kStopped;
    mReplay.endNerdsLeft = end.nerdsLeft;
    mReplay.endShots = end.shots;
    mInner.loopEnded(engine, frames);

    if (mFile == nullptr) return;
    std::string error;
    const bool written = CReplayFile::writeAndClose(mFile, CReplayFile::encode(mReplay), error);
    // Cleared whether or not the write succeeded, so the destructor does not close the file again.
    mFile = nullptr;
    if (!written) {
        std::fprintf(stderr, "%s: could not write the replay %s: %s\n", CReplay::thisProgramName(),
                     mPath.c_str(), error.c_str());
    }
}
