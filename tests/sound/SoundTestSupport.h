// Helpers shared by the sound tests.
#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorbalt::soundtest {

// 8-bit samples 1, 2, ... 100, 1, 2, ...: never silent, and a sample's value
// tells where in the sound it lies.
inline std::vector<signed char> Ramp(int samples) {
    std::vector<signed char> v;
    for (int k = 0; k < samples; ++k) v.push_back(static_cast<signed char>(k % 100 + 1));
    return v;
}

// Sets an environment variable for the life of the object. SDL reads its
// driver variables when its audio subsystem starts, so a test sets them
// before it makes an output.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (mOld) {
            setenv(mName.c_str(), mOld->c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// Polls until pred holds; false if it still does not after a generous while
// (a guard against hanging, not a speed check).
template <class Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// As WaitUntil, without sleeping: for following another thread pass by pass.
template <class Pred>
bool SpinUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (unsigned long n = 0; !pred(); ++n) {
        if ((n & 0x3FF) == 0 && std::chrono::steady_clock::now() > end) return false;
    }
    return true;
}

}  // namespace zorbalt::soundtest
