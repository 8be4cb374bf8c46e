// The window's thread calls into the engine for every pointer and key event.
// The engine is created before the window exists and deleted while the
// window may still be open (a failed start-up), so those calls pass through
// this gate: open once the engine runs, closed by the application before it
// deletes the game objects. close() waits for a call in progress.
#pragma once

#include <mutex>

class CMoteur;

class CEngineGate {
public:
    static void open(CMoteur* engine);
    static void close();

    // Calls f(engine) when the gate is open; returns whether it did.
    template <class F>
    static bool call(F&& f) {
        std::lock_guard<std::mutex> lock(sMutex);
        if (sEngine == nullptr) return false;
        f(*sEngine);
        return true;
    }

private:
    static inline std::mutex sMutex;
    static inline CMoteur* sEngine = nullptr;
};
