/*
 * Sets up recording or playback for one run, as the request's mode asks. prepare comes first and
 * makes the recorder or the player, attach then gives it to the engine as its input, and
 * exitStatus reports the outcome after the game. The player refers to the replay held here, so the
 * session must outlive the game.
 */
#include "port/replay/bCReplaySession.h"

#include <cstdio>

#include "port/replay/CReplayFile.h"
#include "port/replay/CReplayPlayer.h"
#include "port/replay/CReplayRecorder.h"
#include "engine/gCMoteur.h"
#include "platform/app/PortMessage.h"
#include "video/bCVideo.h"

CReplaySession::CReplaySession(Request request) : mRequest(std::move(request)) {}

CReplaySession::~CReplaySession() = default;

bool CReplaySession::prepare() {
    using zorbalt::platform::PrintablePath;
    std::string error;
    switch (mRequest.mode) {
        case Mode::kNone: return true;
        case Mode::kRecord:
            mRecorder = std::make_unique<CReplayRecorder>(CEngineInput::live());
            if (!mRecorder->open(mRequest.path.c_str(), error)) {
                std::fprintf(stderr, "%s: cannot record into %s: %s\n", CReplay::thisProgramName(),
                             PrintablePath(mRequest.path).c_str(), error.c_str());
                // Dropped so that a later attach finds no recorder to install.
                mRecorder.reset();
                return false;
            }
            return true;
        case Mode::kPlay:
        case Mode::kTimedemo:
            if (!CReplayFile::load(mRequest.path.c_str(), mReplay, error)) {
                std::fprintf(stderr, "%s: cannot play %s: %s\n", CReplay::thisProgramName(),
                             PrintablePath(mRequest.path).c_str(), error.c_str());
                return false;
            }
            CReplayPlayer::Options options;
            options.timedemo = mRequest.mode == Mode::kTimedemo;
            options.present = mRequest.present;
            mPlayer = std::make_unique<CReplayPlayer>(mReplay, options);
            return true;
    }
    return true;
}

// With mode kNone neither object exists and the engine keeps the input it has. Presenting is
// turned off just for a timedemo that asked for no display.
void CReplaySession::attach(CMoteur& engine, CVideo& video) {
    if (mRecorder != nullptr) engine.setInput(mRecorder.get());
    if (mPlayer != nullptr) engine.setInput(mPlayer.get());
    video.mPresenting = mRequest.mode != Mode::kTimedemo || mRequest.present;
}

// Only a playback that differed gives kMismatch; recording gives 0, even if writing the file
// failed.
int CReplaySession::exitStatus() const { return mPlayer != nullptr && mPlayer->failed() ? kMismatch : 0; }
