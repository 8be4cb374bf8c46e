// Waiting for what the screen, a file or the program's output shows rather
// than for a fixed time: on a loaded machine the game is slow, not wrong.
#pragma once

#include <chrono>
#include <thread>

namespace zorbalt::e2e {

// Asks check() until it answers true or the time is up, pausing between
// asks; true when it did. It is asked at least once.
template <class Check>
bool PollUntil(double timeoutSeconds, Check&& check, int pauseMilliseconds = 100) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    for (;;) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
}

}  // namespace zorbalt::e2e
