/*
 * Holds the process's single copy of the player's settings and of the hooks.
 */
#include "platform/app/PortHooks.h"

namespace {
PortHooks sHooks;
}  // namespace

PortSettings& portSettings() {
    static PortSettings settings;
    return settings;
}

void setPortHooks(const PortHooks& hooks) { sHooks = hooks; }

const PortHooks& portHooks() { return sHooks; }
