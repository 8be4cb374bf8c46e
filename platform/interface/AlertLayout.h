// The alert's geometry: its text broken into lines, its buttons' boxes and
// the window size that holds them. Buttons run left to right in the order
// given; the rightmost is the default.
#pragma once

#include <string>
#include <vector>

#include "platform/interface/InterfaceDefs.h"

namespace zorbalt::platform {

struct AlertBox {
    int32 left, top, right, bottom;
    bool Contains(int32 x, int32 y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct AlertLayout {
    std::string title;
    std::vector<std::string> lines;
    std::vector<std::string> labels;
    std::vector<AlertBox> buttons;
    bool stripe = false;
    int32 textLeft = 0;
    int32 textTop = 0;
    int32 lineHeight = 0;
    int32 width = 0;
    int32 height = 0;

    static AlertLayout Make(const std::string& title, const std::string& text,
                            const std::vector<std::string>& labels, button_width rule, alert_type type);
    int32 ButtonAt(int32 x, int32 y) const;
};

}  // namespace zorbalt::platform
