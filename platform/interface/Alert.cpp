#include "platform/interface/Alert.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/interface/AlertAnswerHook.h"
#include "platform/app/OutsideQuit.h"
#include "platform/interface/AlertWindow.h"

namespace zorbalt::platform {
namespace {
std::atomic<AlertAnswerHook> gAnswerHook{nullptr};
}  // namespace

void SetAlertAnswerHook(AlertAnswerHook hook) { gAnswerHook.store(hook); }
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
    int32 result = -1;
    const AlertAnswerHook hook = gAnswerHook.load();
    const bool answered = hook != nullptr && hook(AlertRecord{a.title, a.text, a.buttons}, result);
    if (!answered && !a.buttons.empty()) {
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
