// BAlert: a modal alert in a window of its own, with a title, a multi-line
// text and up to three buttons. Go() blocks only the calling thread until the
// player answers, returns the index of the button, and deletes the alert.
// Enter takes the default (rightmost) button; Escape the only one.
#pragma once

#include <memory>

#include "platform/interface/InterfaceDefs.h"

class BAlert {
public:
    BAlert(const char* title, const char* text, const char* button0,
           const char* button1 = nullptr, const char* button2 = nullptr,
           button_width width = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
    virtual ~BAlert();
    BAlert(const BAlert&) = delete;
    BAlert& operator=(const BAlert&) = delete;

    // -1 when the alert could not be shown (no display).
    int32 Go();

    struct Internal;

private:
    std::unique_ptr<Internal> mInternal;
};
