// What the display keeps of a view. Touched by the window's thread, or by a
// thread holding the window lock.
#pragma once

#include "platform/interface/View.h"

struct BView::Internal {
    BRect frame;   // in the window's coordinates
    BPoint scroll; // the view coordinate at the frame's top-left corner
    uint32 resizingMode = 0;
    uint32 flags = 0;
    rgb_color viewColor{255, 255, 255, 255};
    BWindow* window = nullptr;

    // The frame's top-left, as whole window pixels.
    int32 Left() const;
    int32 Top() const;
};
