// Runs the real game in-process: start-up on this thread, the application's
// loop on this thread too, and a script on a helper thread that drives the
// window through the display test seam. Alerts are answered and recorded.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/DisplayTestSeam.h"

class CApplication;
class CWinEcran;

namespace shelltest {

using zorbalt::platform::testing::AlertRecord;

// Answers every alert with its first button and keeps a copy of it. The
// inspector, when set, runs on the alert's own thread as the alert opens.
class AlertLog {
public:
    explicit AlertLog(std::function<void(const AlertRecord&)> inspector = nullptr);
    ~AlertLog();
    AlertLog(const AlertLog&) = delete;
    AlertLog& operator=(const AlertLog&) = delete;

    // Waits until at least count alerts were shown; false on time-out.
    bool waitFor(size_t count, int seconds = 30);
    std::vector<AlertRecord> records();

private:
    std::function<void(const AlertRecord&)> mInspector;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<AlertRecord> mRecords;
};

struct SessionResult {
    bool started = false;  // init succeeded and the loop ran
    std::string output;    // everything printed, start to destruction
};

using Script = std::function<void(CApplication& app, CWinEcran* window)>;

// Starts the game from the program folder the test has set up. When the
// script returns without the game having quit, the session asks it to quit
// so that a failing test ends instead of hanging.
SessionResult RunGame(const Script& script);

// The lines of text that begin with one of the prefixes, in order.
std::vector<std::string> LinesStartingWith(const std::string& text,
                                           const std::vector<std::string>& prefixes);

}  // namespace shelltest
