// Message codes of the application and interface kits. Four-character codes
// carry their first character in the most significant byte.
#pragma once

#include "platform/kernel/KernelTypes.h"

constexpr uint32 FourCC(const char (&c)[5]) {
    return (uint32(uint8(c[0])) << 24) | (uint32(uint8(c[1])) << 16) |
           (uint32(uint8(c[2])) << 8) | uint32(uint8(c[3]));
}

constexpr uint32 B_ABOUT_REQUESTED = FourCC("_ABR");
constexpr uint32 B_QUIT_REQUESTED = FourCC("_QRQ");
constexpr uint32 B_READY_TO_RUN = FourCC("_RTR");
constexpr uint32 B_MOUSE_DOWN = FourCC("_MDN");
constexpr uint32 B_MOUSE_UP = FourCC("_MUP");
constexpr uint32 B_MOUSE_MOVED = FourCC("_MMV");
constexpr uint32 B_KEY_DOWN = FourCC("_KYD");
constexpr uint32 B_KEY_UP = FourCC("_KYU");
constexpr uint32 B_WINDOW_ACTIVATED = FourCC("_ACT");
constexpr uint32 B_VIEW_RESIZED = FourCC("_VRS");
constexpr uint32 B_QUIT_ON_WINDOW_CLOSE = FourCC("_QOW");
