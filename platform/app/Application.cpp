/*
 * Runs the application's message loop on the thread that calls Run and keeps a mutex-guarded list
 * of the open windows. Work on several windows goes through a snapshot of that list, so the mutex
 * is free while a window is locked, asked or quit; a window being deleted needs it to unregister
 * itself. Quitting only stops the loop, and windows still listed are quit by the destructor.
 */
#include "platform/app/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/kernel/Kernel.h"

BApplication* be_app = nullptr;

// Shared by the application thread (quitting) and every window's thread
// (registering as it is made, unregistering as it is deleted).
struct BApplication::Windows {
    std::mutex mutex;
    std::vector<BLooper*> list;
    std::string signature;

    std::vector<BLooper*> Snapshot() {
        std::lock_guard<std::mutex> g(mutex);
        return list;
    }
    bool Contains(BLooper* w) {
        std::lock_guard<std::mutex> g(mutex);
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    // True for just one caller per registration, which lets the destructor claim a window before
    // quitting it.
    bool Remove(BLooper* w) {
        std::lock_guard<std::mutex> g(mutex);
        auto it = std::find(list.begin(), list.end(), w);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }
};

BApplication::BApplication(const char* signature)
    : BLooper("application"), mWindows(std::make_unique<Windows>()) {
    mWindows->signature = signature ? signature : "";
    be_app = this;
}

BApplication::~BApplication() {
    // Windows still open are quit without asking, so that no window thread
    // outlives the application object.
    for (BLooper* w : mWindows->Snapshot()) {
        if (!mWindows->Remove(w)) continue;
        if (w->Lock()) w->Quit();
    }
    if (be_app == this) be_app = nullptr;
}

thread_id BApplication::Run() {
    // Done before ReadyToRun so that Thread() and the started state are already right there. If
    // ReadyToRun calls Quit, the loop below returns without dispatching anything.
    AdoptCallingThread();
    if (Lock()) {
        ReadyToRun();
        Unlock();
    }
    RunOnCallingThread();
    return Thread();
}

// Unlike BLooper::Quit, this neither deletes the object nor waits for a thread.
void BApplication::Quit() { StopLoop(); }

// A refusal does not bring back windows that agreed earlier: if the second of three refuses, the
// first has already quit and the third is not asked.
bool BApplication::QuitRequested() {
    for (BLooper* w : mWindows->Snapshot()) {
        if (!mWindows->Contains(w)) continue;  // gone meanwhile
        if (!w->Lock()) continue;
        if (w->QuitRequested()) {
            w->Quit();  // releases the lock and waits for the window's thread
        } else {
            w->Unlock();
            return false;
        }
    }
    return true;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler) {
    if (!message) return;
    // A quit request addressed to another handler goes to that handler's MessageReceived and does
    // not quit the application.
    if (handler && handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
        case B_QUIT_REQUESTED:
            if (QuitRequested()) Quit();
            break;
        case B_ABOUT_REQUESTED:
            AboutRequested();
            break;
        case B_READY_TO_RUN:
            ReadyToRun();
            break;
        default:
            MessageReceived(message);
            break;
    }
}

void BApplication::MessageReceived(BMessage* message) { BLooper::MessageReceived(message); }
void BApplication::ReadyToRun() {}
void BApplication::AboutRequested() {}

status_t BApplication::GetAppInfo(app_info* info) const {
    // Both failure returns leave info untouched.
    if (!info) return B_BAD_VALUE;
    std::string path = zorbalt::platform::ProgramFilePath();
    if (path.empty()) return B_ENTRY_NOT_FOUND;
    *info = app_info{};
    info->thread = Thread();
    info->team = team_id(getpid());
    info->port = -1;
    info->ref = entry_ref(path);
    // A signature too long for the field is cut to fit, with its terminating zero kept.
    std::snprintf(info->signature, sizeof info->signature, "%s", mWindows->signature.c_str());
    return B_OK;
}

const char* BApplication::Signature() const { return mWindows->signature.c_str(); }

int32 BApplication::CountWindows() const {
    std::lock_guard<std::mutex> g(mWindows->mutex);
    return int32(mWindows->list.size());
}

BLooper* BApplication::WindowAt(int32 index) const {
    std::lock_guard<std::mutex> g(mWindows->mutex);
    // The negative test comes first, since -1 cast to size_t would be a huge index.
    if (index < 0 || size_t(index) >= mWindows->list.size()) return nullptr;
    return mWindows->list[size_t(index)];
}

void BApplication::RegisterWindow(BLooper* window) {
    if (!window) return;
    std::lock_guard<std::mutex> g(mWindows->mutex);
    // A window is listed once however often it registers, so a single Remove takes it out
    // completely.
    if (std::find(mWindows->list.begin(), mWindows->list.end(), window) == mWindows->list.end())
        mWindows->list.push_back(window);
}

void BApplication::UnregisterWindow(BLooper* window) { mWindows->Remove(window); }
