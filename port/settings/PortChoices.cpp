/*
 * Lays one source's choices over another's and stores the result, testing whether a choice is set
 * and not its value, so a later "mute = false" still beats an earlier true.
 */
#include "port/settings/PortChoices.h"

void PortChoices::overrideWith(const PortChoices& later) {
    if (later.fullScreen) fullScreen = later.fullScreen;
    if (later.scale) scale = later.scale;
    if (later.mute) mute = later.mute;
}

// Each store is atomic by itself; relaxed order does not publish the three as a group.
void PortChoices::applyTo(PortSettings& settings) const {
    if (fullScreen) settings.fullScreen.store(*fullScreen, std::memory_order_relaxed);
    if (scale) settings.scale.store(*scale, std::memory_order_relaxed);
    if (mute) settings.mute.store(*mute, std::memory_order_relaxed);
}
