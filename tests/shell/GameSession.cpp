/*
 * Runs one whole game session inside a test and gathers what it showed and printed. The
 * application's loop holds the calling thread while the script drives the window from a helper
 * thread, and the two meet again at a join once the loop returns. Alerts arrive through a
 * process-wide answerer, which stores them under a mutex for the test to wait on or copy.
 */
#include "tests/shell/GameSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <sstream>
#include <thread>

#include "app/bCApplication.h"
#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "video/bCVideo.h"

namespace shelltest {

AlertLog::AlertLog(std::function<void(const AlertRecord&)> inspector)
    : mInspector(std::move(inspector)) {
    zorbalt::platform::testing::SetAlertAnswerer([this](const AlertRecord& record) {
        // Runs before the lock is taken, so an inspector may block or call records(); its own
        // alert is not listed until it returns.
        if (mInspector) mInspector(record);
        std::lock_guard<std::mutex> lock(mMutex);
        mRecords.push_back(record);
        mChanged.notify_all();
        return int32(0);
    });
}

AlertLog::~AlertLog() {
    // The answerer captured this, so it must not outlive the log.
    zorbalt::platform::testing::SetAlertAnswerer(nullptr);
}

bool AlertLog::waitFor(size_t count, int seconds) {
    std::unique_lock<std::mutex> lock(mMutex);
    // The count is tested before any waiting, so alerts already recorded satisfy it at once.
    return mChanged.wait_for(lock, std::chrono::seconds(seconds),
                             [&] { return mRecords.size() >= count; });
}

std::vector<AlertRecord> AlertLog::records() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRecords;
}

SessionResult RunGame(const Script& script) {
    SessionResult result;
    testing::internal::CaptureStdout();
    {
        CApplication app;
        gApplication = &app;
        if (app.init()) {
            result.started = true;
            CWinEcran* window = gVideo->mWindow;
            std::atomic<bool> loopEnded{false};
            std::thread helper([&] {
                script(app, window);
                // A script that failed to quit the game must not hang the test.
                for (int i = 0; i < 60 && !loopEnded.load(); ++i) {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                }
                while (!loopEnded.load()) {
                    // Failures print to stdout, which is being captured.
                    std::fprintf(stderr, "the game did not quit; asking it to\n");
                    ADD_FAILURE() << "the game did not quit; asking it to";
                    app.PostMessage(B_QUIT_REQUESTED);
                    std::this_thread::sleep_for(std::chrono::seconds(8));
                }
            });
            app.run();
            // Must be set before the join: the helper's loops end only on this flag.
            loopEnded = true;
            helper.join();
        } else {
            std::printf("Error during initialization...\n");
        }
    }
    std::fflush(stdout);
    result.output = testing::internal::GetCapturedStdout();
    // The destructor leaves the globals set; the next session starts afresh.
    gApplication = nullptr;
    gMoteur = nullptr;
    gVideo = nullptr;
    gThreadMoteur = nullptr;
    return result;
}

std::vector<std::string> LinesStartingWith(const std::string& text,
                                           const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        for (const std::string& p : prefixes) {
            // A line shorter than the prefix never matches, while an empty prefix matches every
            // line.
            if (line.compare(0, p.size(), p) == 0) {
                lines.push_back(line);
                // A line that fits several prefixes is listed once.
                break;
            }
        }
    }
    return lines;
}

}  // namespace shelltest
