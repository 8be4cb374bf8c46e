#include "platform/settings/PortSettings.h"

PortSettings& portSettings() {
    static PortSettings settings;
    return settings;
}

void savePortFullScreen(bool fullScreen) {
    portSettings().fullScreen.store(fullScreen, std::memory_order_relaxed);
}
