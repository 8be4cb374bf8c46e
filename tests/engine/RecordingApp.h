// An application object that keeps what is posted to it, for tests that
// check what the engine tells the application.
#pragma once

#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"

struct AppMessage {
    uint32 what;
    int32 nerd;
    int32 shoot;
    bool operator==(const AppMessage&) const = default;
};

class RecordingApp : public BApplication {
public:
    RecordingApp() : BApplication("application/x-vnd.zorbalt-engine-test") {}

    // Handles what is queued so far on the calling thread, then returns it.
    std::vector<AppMessage> drain() {
        PostMessage(kStop);
        Run();
        return mReceived;
    }

    void MessageReceived(BMessage* message) override {
        if (message->what == kStop) {
            Quit();
            return;
        }
        mReceived.push_back({message->what, message->FindInt32("nerd"), message->FindInt32("shoot")});
    }
    bool QuitRequested() override {
        mReceived.push_back({B_QUIT_REQUESTED, 0, 0});
        return false;
    }

private:
    static constexpr uint32 kStop = FourCC("tSTP");
    std::vector<AppMessage> mReceived;
};
