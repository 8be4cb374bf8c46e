#include "platform/interface/Alert.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/OutsideQuit.h"
#include "platform/interface/AlertWindow.h"
#include "platform/testing/DisplayTestSeam.h"

namespace zorbalt::platform {
// Set by the test seam.
std::mutex& AlertAnswererMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<int32(const testing::AlertRecord&)>& AlertAnswerer() {
    static std::function<int32(const testing::AlertRecord&)> answerer;
    return answerer;
}
}  // namespace zorbalt::platform

struct BAlert::Internal {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    button_width width;
    alert_type type;
};

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : mInternal(std::make_unique<Internal>()) {
    Internal& a = *mInternal;
    a.title = title != nullptr ? title : "";
    a.text = text != nullptr ? text : "";
    for (const char* label : {button0, button1, button2}) {
        if (label != nullptr) a.buttons.emplace_back(label);
    }
    a.width = width;
    a.type = type;
}

BAlert::~BAlert() = default;

int32 BAlert::Go() {
    using namespace zorbalt::platform;
    Internal& a = *mInternal;
    std::function<int32(const testing::AlertRecord&)> answerer;
    {
        std::lock_guard<std::mutex> guard(AlertAnswererMutex());
        answerer = AlertAnswerer();
    }
    int32 result = -1;
    if (answerer) {
        result = answerer(testing::AlertRecord{a.title, a.text, a.buttons});
    } else if (!a.buttons.empty()) {
        SetAlertCloser(&AlertWindow::DismissAll);
        auto answer = std::make_shared<AlertAnswer>();
        auto* window = new AlertWindow(AlertLayout::Make(a.title, a.text, a.buttons, a.width, a.type), answer);
        // Shown under its lock: once its thread runs, a key may answer and
        // delete it, so whether it started is read before the lock goes.
        bool started = false;
        if (window->InitCheck() == B_OK && window->Lock()) {
            window->Show();
            started = window->InitCheck() == B_OK;
            window->Unlock();
        }
        // Waits only for a window whose thread runs: nothing else could answer.
        if (started) {
            // The window is registered by now: either the signal's closing
            // finds it, or it came before and the flag is set.
            if (QuitSignalled()) AlertWindow::DismissAll();
            result = answer->Wait();
        } else {
            window->Lock();
            window->Quit();
        }
    }
    delete this;
    return result;
}
