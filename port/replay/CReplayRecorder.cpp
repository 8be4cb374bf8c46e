/*
 * Wraps another input source and notes what the engine got from it, in the form the player later
 * reads. command, pointer and clock gather one frame, frameDone closes it and appends it, and
 * loopEnded adds the final state, encodes the whole replay and commits it to the file that open
 * began. Without a successful open the last step is left out.
 */
#include "port/replay/CReplayRecorder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "port/replay/CReplayFile.h"
#include "engine/gCMoteur.h"
#include "platform/app/PortMessage.h"

namespace {
// Half an hour of play, so that a game's lists never grow on the engine
// thread; longer games still record, with the odd reallocation.
constexpr size_t kFramesReserved = 45000;
constexpr size_t kReadsReserved = 1u << 16;
}  // namespace

// The wrapped source is held by reference and must outlive the recorder. Room is made for two
// clock readings a frame; with a check every 25 frames, 45000 frames need 1801 places for checks.
CReplayRecorder::CReplayRecorder(CEngineInput& inner) : mInner(inner) {
    mReplay.frames.reserve(kFramesReserved);
    mReplay.reads.reserve(kReadsReserved);
    mReplay.clocks.reserve(kFramesReserved * 2);
    mReplay.checks.reserve(kFramesReserved / CReplay::kCheckPeriod + 1);
}

CReplayRecorder::~CReplayRecorder() = default;

bool CReplayRecorder::open(const char* path, std::string& error) {
    struct stat st {};
    // lstat looks at the name itself, where stat would follow a link and the link test could not
    // match. A missing file is fine: mMode then keeps its initial -1.
    if (::lstat(path, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            error = "a symbolic link (a replay is never written through one)";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a plain file";
            return false;
        }
        mMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    mOpen = mFile.Begin(path, error);
    return mOpen;
}

unsigned CReplayRecorder::seed(unsigned live) {
    // Keeps the seed the wrapped source answered with, which is the one the game uses, not the one
    // offered.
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

int32 CReplayRecorder::pointer(PointerField field, int32 live) {
    const int32 value = mInner.pointer(field, live);
    // Stores changes only. mLast carries over from frame to frame and starts at zero, as in the
    // player, so a first value of 0 needs no entry.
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
    // Numbers frames by its own count from 0, since the player looks checks up by position in the
    // list, not by the engine's number.
    const uint32 number = uint32(mReplay.frames.size());
    if (CReplay::isCheckFrame(number)) mReplay.checks.push_back({number, engine.check()});
    mFrame.readsEnd = uint32(mReplay.reads.size());
    mFrame.clocksEnd = uint32(mReplay.clocks.size());
    mReplay.frames.push_back(mFrame);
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

    if (!mOpen) return;
    // Cleared first, so the file is committed once at most. Reads made after the last frameDone
    // lie past the last frame's ends, and encode leaves them out.
    mOpen = false;
    const std::vector<uint8> bytes = CReplayFile::encode(mReplay);
    std::string error;
    if (!mFile.Commit(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error, mMode)) {
        std::fprintf(stderr, "%s: could not write the replay %s: %s\n", CReplay::thisProgramName(),
                     zorbalt::platform::PrintablePath(mFile.Path()).c_str(), error.c_str());
    }
}
