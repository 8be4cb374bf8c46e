// Interface-kit constants and plain colour values.
#pragma once

#include "platform/kernel/KernelTypes.h"

// An aggregate filled by position, so the member order is part of its use: {0x77, 0x74, 0x77,
// 0x00} means red, green, blue, alpha.
struct rgb_color {
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;
};

enum color_space : uint32 {
    B_NO_COLOR_SPACE = 0,
    B_CMAP8 = 4,
    B_RGB32 = 8,
    B_RGBA32 = 0x2008,
    B_RGB24 = 3,
};

constexpr uint8 B_TRANSPARENT_8_BIT = 255;
constexpr rgb_color B_TRANSPARENT_32_BIT = {0x77, 0x74, 0x77, 0x00};

enum window_type : uint32 {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
};

// Window flags.
constexpr uint32 B_NOT_MOVABLE = 0x00000001;
// Each window restriction is a bit of its own, so they combine with |.
constexpr uint32 B_NOT_CLOSABLE = 0x00000020;
constexpr uint32 B_NOT_ZOOMABLE = 0x00000040;
constexpr uint32 B_NOT_MINIMIZABLE = 0x00004000;
constexpr uint32 B_NOT_RESIZABLE = 0x00000002;
constexpr uint32 B_CURRENT_WORKSPACE = 0;
constexpr uint32 B_ALL_WORKSPACES = 0xffffffff;

// View resizing modes.
constexpr uint32 B_FOLLOW_NONE = 0;
constexpr uint32 B_FOLLOW_LEFT = 0x0101;
constexpr uint32 B_FOLLOW_RIGHT = 0x0202;
// The high byte comes from B_FOLLOW_LEFT and the low byte from B_FOLLOW_RIGHT. Horizontal modes
// use only the low four bits of each byte and vertical modes only the high four, so one of each
// can be joined with | without clashing.
constexpr uint32 B_FOLLOW_LEFT_RIGHT = 0x0102;
constexpr uint32 B_FOLLOW_TOP = 0x1010;
constexpr uint32 B_FOLLOW_BOTTOM = 0x2020;
constexpr uint32 B_FOLLOW_TOP_BOTTOM = 0x1020;
// 0x0102 | 0x1020 = 0x1122.
constexpr uint32 B_FOLLOW_ALL = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM;

// View flags.
constexpr uint32 B_FULL_UPDATE_ON_RESIZE = 0x80000000u;
constexpr uint32 B_WILL_DRAW = 0x20000000u;
constexpr uint32 B_PULSE_NEEDED = 0x10000000u;
constexpr uint32 B_NAVIGABLE = 0x08000000u;
constexpr uint32 B_FRAME_EVENTS = 0x04000000u;

// Transit codes of MouseMoved.
enum : uint32 {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW = 1,
    B_EXITED_VIEW = 2,
    B_OUTSIDE_VIEW = 3,
};

// Mouse buttons.
constexpr int32 B_PRIMARY_MOUSE_BUTTON = 1;
// Buttons are bits too: primary and secondary held together are 3.
constexpr int32 B_SECONDARY_MOUSE_BUTTON = 2;
constexpr int32 B_TERTIARY_MOUSE_BUTTON = 4;

// Key bytes.
enum : uint8 {
    B_BACKSPACE = 0x08,
    B_RETURN = 0x0a,
    // Same value as B_RETURN, so a switch can name only one of them; a case for both would not
    // compile.
    B_ENTER = 0x0a,
    B_SPACE = 0x20,
    B_TAB = 0x09,
    B_ESCAPE = 0x1b,
    B_LEFT_ARROW = 0x1c,
    B_RIGHT_ARROW = 0x1d,
    B_UP_ARROW = 0x1e,
    B_DOWN_ARROW = 0x1f,
    B_DELETE = 0x7f,
    // One byte serves for the function keys; the scan code in the "key" field tells them apart.
    B_FUNCTION_KEY = 0x10,
};

// Scan codes carried in the "key" field of key messages.
enum : int32 {
    // A scan code, not to be compared with the key byte B_ESCAPE (0x1b).
    B_ESCAPE_KEY = 0x01,
    // Function key n has scan code n + 1, up to F12 at 0x0d.
    B_F1_KEY = 0x02,
    B_F2_KEY = 0x03,
    B_F3_KEY = 0x04,
    B_F4_KEY = 0x05,
    B_F5_KEY = 0x06,
    B_F6_KEY = 0x07,
    B_F7_KEY = 0x08,
    B_F8_KEY = 0x09,
    B_F9_KEY = 0x0a,
    B_F10_KEY = 0x0b,
    B_F11_KEY = 0x0c,
    B_F12_KEY = 0x0d,
};

// Modifier bits.
constexpr uint32 B_SHIFT_KEY = 0x00000001;
// Modifiers are single bits, so test them with & rather than ==.
constexpr uint32 B_COMMAND_KEY = 0x00000002;
constexpr uint32 B_CONTROL_KEY = 0x00000004;
constexpr uint32 B_OPTION_KEY = 0x00000040;

enum menu_layout : uint32 {
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN = 1,
    B_ITEMS_IN_MATRIX = 2,
};

enum button_width : uint32 {
    B_WIDTH_AS_USUAL = 0,
    B_WIDTH_FIXED = 1,
    B_WIDTH_FROM_WIDEST = 2,
    B_WIDTH_FROM_LABEL = 3,
};

enum alert_type : uint32 {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT = 1,
    B_IDEA_ALERT = 2,
    B_WARNING_ALERT = 3,
    B_STOP_ALERT = 4,
};

struct screen_id {
    int32 id;
};
constexpr screen_id B_MAIN_SCREEN_ID = {0};
