/*
 * Puts a local engine and thread in the globals, waits for the game to end, then restores the
 * globals and collects the results.
 */
#include "tests/replay/ReplayRun.h"

#include <chrono>

#include "engine/gCMoteur.h"
#include "system/bCThread.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/Watchdog.h"

namespace {

// A game as the application makes it, with its idle sounds readable.
class ReplayMoteur : public CMoteur {
public:
    uint32 funPlayed() const { return mFunPlayed; }
};

}  // namespace

GameRun RunGame(CEngineInput& input) {
    GameRun run;
    RecordingApp app;
    FakeComposer composer;
    ReplayMoteur engine;
    engine.setInput(&input);
    // A failed init returns with ran still false, before the globals are touched.
    if (!engine.init()) return run;
    CThread thread;
    CMoteur* const savedMoteur = gMoteur;
    CThread* const savedThread = gThreadMoteur;
    gMoteur = &engine;
    gThreadMoteur = &thread;
    if (thread.launch(CMoteur::threadEntryPoint, 1)) {
        Watchdog watchdog(engine, std::chrono::seconds(120));
        thread.waitForEnd();
        run.ran = true;
    }
    // Restored only once the thread has ended, since ScriptedGame stops the game through gMoteur.
    gMoteur = savedMoteur;
    gThreadMoteur = savedThread;
    run.messages = app.drain();
    run.end = engine.check();
    run.funPlayed = engine.funPlayed();
    return run;
}
