// Stops a game loop that a fault would keep running, so the test fails
// instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/gCMoteur.h"

class Watchdog {
public:
    explicit Watchdog(CMoteur& engine, std::chrono::seconds limit = std::chrono::seconds(20))
        : mThread([this, &engine, limit] {
              std::unique_lock<std::mutex> lock(mMutex);
              if (!mCv.wait_for(lock, limit, [this] { return mDone; })) engine.mRunning = false;
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mCv.notify_all();
        mThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mMutex;
    std::condition_variable mCv;
    bool mDone = false;
    std::thread mThread;
};
