// What the command line asked of replays (record, play, timedemo) and the
// engine input source that does it. Prepared before the application starts,
// so that a replay that cannot be played ends the program before any window.
//
// Threads: the entry function prepares it and reads the exit status after
// the game; the application attaches it before the engine thread starts.
#pragma once

#include <memory>
#include <string>

#include "port/replay/CReplay.h"

class CEngineInput;
class CMoteur;
class CReplayPlayer;
class CReplayRecorder;
class CVideo;

class CReplaySession {
public:
    enum class Mode { kNone, kRecord, kPlay, kTimedemo };
    struct Request {
        Mode mode = Mode::kNone;
        std::string path;
        bool present = true;  // --no-present clears it (timedemo)
    };

    // The exit status of a replay that cannot be played.
    static constexpr int kBadReplay = 2;
    // The exit status of a replay the game did not follow.
    static constexpr int kMismatch = 1;

    explicit CReplaySession(Request request);
    ~CReplaySession();
    CReplaySession(const CReplaySession&) = delete;
    CReplaySession& operator=(const CReplaySession&) = delete;

    // Loads the replay to play, or makes the file to record into. False,
    // with one line on standard error, when the program must stop with
    // kBadReplay: a replay that cannot be played, or a name that cannot
    // be recorded into.
    bool prepare();
    // Points the engine at the session's source, before the engine's init.
    void attach(CMoteur& engine, CVideo& video);
    // After the game: 0, or kMismatch when the playback went another way.
    int exitStatus() const;

private:
    Request mRequest;
    CReplay mReplay;
    std::unique_ptr<CReplayRecorder> mRecorder;
    std::unique_ptr<CReplayPlayer> mPlayer;
};
