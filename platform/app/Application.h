// BApplication: the application looper, run on the thread that calls Run().
#pragma once

#include "platform/app/Looper.h"
#include "platform/storage/AppInfo.h"

class BApplication : public BLooper {
public:
    explicit BApplication(const char* signature);
    ~BApplication() override;

    // Runs the message loop on the calling thread; ReadyToRun is called
    // before the first message. Returns once the application has quit.
    thread_id Run() override;
    void Quit() override;
    // Asks every registered window in turn (locking it and calling its
    // QuitRequested); a window that agrees is quit. True when all agreed.
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    virtual void ReadyToRun();
    virtual void AboutRequested();

    status_t GetAppInfo(app_info* info) const;
    const char* Signature() const;

    int32 CountWindows() const;
    BLooper* WindowAt(int32 index) const;

    // Platform-internal: windows register themselves so that quitting the
    // application can ask them.
    void RegisterWindow(BLooper* window);
    void UnregisterWindow(BLooper* window);

private:
    struct Windows;
    std::unique_ptr<Windows> mWindows;
};

extern BApplication* be_app;
