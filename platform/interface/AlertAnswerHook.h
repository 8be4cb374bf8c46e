// Where an alert can be answered without a player. While a hook is set,
// BAlert::Go() first hands it the alert's content; when the hook answers,
// Go returns that answer and shows no window. Nothing in the programs sets
// one: the tests' display seam does.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform {

struct AlertRecord {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
};

// True with the button's index in answer when the alert is answered.
using AlertAnswerHook = bool (*)(const AlertRecord& alert, int32& answer);

// Null: every alert waits for the player.
void SetAlertAnswerHook(AlertAnswerHook hook);

}  // namespace zorbalt::platform
