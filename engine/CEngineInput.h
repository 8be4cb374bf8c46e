// What the engine reads from outside the game: the seed, the random source,
// the command a frame takes from its port, the pointer and button fields, and
// the clock of the idle rule. Given these, a game is fully determined, so a
// source that scripts or records them makes tests and replays exact. The frame
// clock and the two waits (a frame's rest, the closing pause) decide only
// when things happen, not what: a test scripts them to run a game at once.
//
// Threads: called on the engine thread only (the seed on the thread running
// CMoteur::init). The live source reads the real inputs.
#pragma once

#include "platform/kernel/KernelTypes.h"

class CMoteur;
struct SEngineCheck;

class CEngineInput {
public:
    enum PointerField : uint8 { kMouseX, kMouseY, kMouseTransit, kButtonDown, kButtonUp };

    virtual ~CEngineInput() = default;

    // The seed for the crowd's placement; live: from the clock.
    virtual unsigned seed(unsigned live) { return live; }
    // One draw of the generator the build in use knew (see LegacyRand.h).
    virtual int random();
    // The command this frame takes: `taken` says whether the port held one
    // (its fields then hold it); returns whether the frame runs a command.
    virtual bool command(bool taken, uint32& code, int32& first, int32& second) {
        (void)code;
        (void)first;
        (void)second;
        return taken;
    }
    // One read of a pointer or button field, given what the field holds now.
    virtual int32 pointer(PointerField field, int32 live) {
        (void)field;
        return live;
    }
    // A read of the idle rule's clock.
    virtual bigtime_t clock();
    // After each frame of the loop, with the frame's number from 0.
    virtual void frameDone(const CMoteur& engine, uint32 frame) {
        (void)engine;
        (void)frame;
    }
    // A read of the clock that times each frame's period.
    virtual bigtime_t frameClock();
    // The rest of a frame's period, in microseconds (more than 0), waited on
    // the never-released frame semaphore.
    virtual void frameWait(sem_id frameSem, bigtime_t rest);
    // The pause after the closing sound, while it plays out.
    virtual void closingPause(bigtime_t length);

    // Whether the game may make sound at all; asked once, by init. A source
    // that says no gets a silent game without the sound alert.
    virtual bool soundWanted() { return true; }
    // Whether each frame waits out its 40 ms.
    virtual bool paced() { return true; }
    // Asked before each frame: false ends the loop as a stop would.
    virtual bool moreFrames() { return true; }
    // Whether a won game sends its end message to the application.
    virtual bool reportsEnd() { return true; }
    // Once the loop has ended (won or stopped), with the frames it ran.
    virtual void loopEnded(const CMoteur& engine, uint32 frames) {
        (void)engine;
        (void)frames;
    }

    // The process's live source.
    static CEngineInput& live();
};
