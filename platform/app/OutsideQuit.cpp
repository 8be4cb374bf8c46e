#include "platform/app/OutsideQuit.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/app/AppDefs.h"
#include "platform/app/Looper.h"
#include "platform/app/PortMessage.h"

namespace zorbalt::platform {

namespace {

// Guards the target: held only across a post, which never waits.
std::mutex sTargetMutex;
BLooper* sTarget = nullptr;

std::atomic<bool> sDesktopGone{false};
std::atomic<bool> sQuitSignalled{false};
std::atomic<void (*)()> sAlertCloser{nullptr};

int sSignalPipe[2] = {-1, -1};

// A handler may only call async-signal-safe functions, which rules out locking or posting here;
// write is allowed. errno is put back because the interrupted code may be about to read it.
void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds more signals than it takes to end.
    [[maybe_unused]] ssize_t ignored = write(sSignalPipe[1], &byte, 1);
    errno = saved;
}

void ReadSignals() {
    int received = 0;
    for (;;) {
        unsigned char byte = 0;
        const ssize_t n = read(sSignalPipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (++received == 1) {
            // Seen before the closer is read: an alert that registers too
            // late for this closing finds the flag set (see BAlert::Go).
            sQuitSignalled.store(true);
            RequestQuit();
            if (void (*closeAll)() = sAlertCloser.load()) closeAll();
        } else {
            // The player insists: end now, keeping what was traced.
            std::fflush(stdout);
            _exit(0);
        }
    }
}

}  // namespace

void SetQuitTarget(BLooper* target) {
    // Posts hold this mutex too, so once this returns no post to the old target is still under
    // way.
    std::lock_guard<std::mutex> guard(sTargetMutex);
    sTarget = target;
}

void RequestQuit() {
    std::lock_guard<std::mutex> guard(sTargetMutex);
    if (sTarget != nullptr) sTarget->PostMessage(B_QUIT_REQUESTED);
}

void NoteDesktopGone() { sDesktopGone.store(true); }
bool DesktopGone() { return sDesktopGone.load(); }

bool QuitSignalled() { return sQuitSignalled.load(); }
void SetAlertCloser(void (*closeAll)()) { sAlertCloser.store(closeAll); }

void CatchQuitSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(sSignalPipe, O_CLOEXEC) != 0) {
            std::fprintf(stderr, "%s: quit signals are not caught: %s\n", ProgramName(), std::strerror(errno));
            return;
        }
        fcntl(sSignalPipe[1], F_SETFL, O_NONBLOCK);
        std::thread(ReadSignals).detach();
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    });
}

}  // namespace zorbalt::platform
