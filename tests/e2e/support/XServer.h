// A private X server (Xvfb) for one test: started on the first free display
// number, stopped with the object.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zorbalt::e2e {

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False, with the reason in error, when no server came up. screen is
    // Xvfb's WIDTHxHEIGHTxDEPTH; extra: more server options (e.g. -ardelay
    // and -arinterval for the key repeat, which xset cannot change on Xvfb).
    bool start(std::string& error, const std::string& screen = "1280x1024x24",
               const std::vector<std::string>& extra = {});
    void stop();

    std::string displayName() const { return ":" + std::to_string(mDisplay); }
    pid_t pid() const { return mPid; }

private:
    pid_t mPid = -1;
    int mDisplay = -1;
};

}  // namespace zorbalt::e2e
