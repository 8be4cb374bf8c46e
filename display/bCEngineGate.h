// The window's thread calls into the engine for every pointer and key event.
// The engine is created before the window exists and deleted while the
// window may still be open (a failed start-up), so those calls pass through
// this gate: open once the engine runs, closed by the application before it
// deletes the game objects. close() waits for a call in progress; a call
// through a closed gate does nothing. The mutex is held across the engine
// call, which only writes atomics or posts to the engine's port without
// waiting, so it is never held across a wait on another thread.
#pragma once

#include <mutex>

class CViewListener;

class CEngineGate {
public:
    static void open(CViewListener* engine);
    static void close();

    static void mouseDown(long x, long y);
    static void mouseUp();
    static void mouseMoved(long x, long y, unsigned long transit);
    static void keyDown(unsigned long key);

private:
    static inline std::mutex sMutex;
    static inline CViewListener* sEngine = nullptr;
};
