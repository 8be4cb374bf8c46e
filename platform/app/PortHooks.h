// What the platform layer shares with the port's own additions, which sit
// above it: the player's choices it reads (full screen, scale, mute) and
// what it hands back when the player switches full screen or asks for a
// screenshot. The game's own rules never read any of it.
//
// Threads: the choices and the hooks are filled by the entry function before
// any other thread starts; then the display server and the audio output read
// them, and the display server writes the full-screen flag when the player
// switches. Without hooks (the in-process tests) a switch is not kept and no
// screenshot is written.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

struct PortSettings {
    std::atomic<bool> fullScreen{false};
    // 0 is the automatic whole-number scale; 1 to 8 is the player's choice.
    std::atomic<int32_t> scale{0};
    std::atomic<bool> mute{false};
};

// The process-wide choices, defaults until the entry function fills them.
PortSettings& portSettings();

struct PortHooks {
    // Keeps the full-screen choice for the next start.
    void (*keepFullScreen)(bool fullScreen) = nullptr;
    // Saves a window's picture, width x height system colour indexes;
    // `said` gets the player's one line on where it went, or why not.
    void (*saveScreenshot)(const uint8_t* pixels, int32_t width, int32_t height, std::string* said) = nullptr;
};

void setPortHooks(const PortHooks& hooks);
const PortHooks& portHooks();
