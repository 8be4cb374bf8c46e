// Records a game: passes every read through to the source it wraps (the
// live one in the program) and keeps what the reads found, in memory. The
// file is written once, when the loop has ended, so the frames never wait
// for a disk: into a temporary file made at the start beside the name, and
// renamed over it once whole, so an earlier replay of that name is lost
// only to a complete new one.
//
// Threads: like every source, called on the engine thread (the seed on the
// thread running init); open and the accessors before and after the game.
#pragma once

#include <string>
#include <sys/types.h>

#include "engine/CEngineInput.h"
#include "port/replay/CReplay.h"
#include "platform/storage/ReplacingFile.h"

class CReplayRecorder : public CEngineInput {
public:
    explicit CReplayRecorder(CEngineInput& inner);
    ~CReplayRecorder() override;
    CReplayRecorder(const CReplayRecorder&) = delete;
    CReplayRecorder& operator=(const CReplayRecorder&) = delete;

    // Makes the temporary file now, so that a name that cannot be written
    // is told before the game starts; false with the reason. A symbolic
    // link or anything but a plain file at the name is refused. Without a
    // file the recorder still records in memory.
    bool open(const char* path, std::string& error);

    // The recording; whole once the loop has ended.
    const CReplay& replay() const { return mReplay; }

    unsigned seed(unsigned live) override;
    int random() override { return mInner.random(); }
    bool command(bool taken, uint32& code, int32& first, int32& second) override;
    int32 pointer(PointerField field, int32 live) override;
    bigtime_t clock() override;
    void frameDone(const CMoteur& engine, uint32 frame) override;
    bigtime_t frameClock() override { return mInner.frameClock(); }
    void frameWait(sem_id frameSem, bigtime_t rest) override { mInner.frameWait(frameSem, rest); }
    void closingPause(bigtime_t length) override { mInner.closingPause(length); }
    bool soundWanted() override { return mInner.soundWanted(); }
    bool paced() override { return mInner.paced(); }
    bool moreFrames() override { return mInner.moreFrames(); }
    bool reportsEnd() override { return mInner.reportsEnd(); }
    void loopEnded(const CMoteur& engine, uint32 frames) override;

private:
    CEngineInput& mInner;
    CReplay mReplay;
    SReplayFrame mFrame;
    uint32 mReadIndex = 0;
    int32 mLast[CEngineInput::kButtonUp + 1] = {};
    zorbalt::platform::ReplacingFile mFile;
    bool mOpen = false;
    mode_t mMode = mode_t(-1);  // the replaced file's, kept
};
