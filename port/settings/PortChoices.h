// Choices that one source (the settings file, the command line) makes about
// the port's comforts. A choice left unset leaves the one before it alone,
// so the sources can be laid over each other in order.
#pragma once

#include <cstdint>
#include <optional>

#include "port/settings/PortSettings.h"

struct PortChoices {
    std::optional<bool> fullScreen;
    std::optional<int32_t> scale;  // 0 (automatic) or 1 to 8
    std::optional<bool> mute;

    static constexpr int32_t kMinScale = 1;
    static constexpr int32_t kMaxScale = 8;

    // This source's choices win over those of the earlier one.
    void overrideWith(const PortChoices& later);
    // Stores the choices made; the others keep their defaults.
    void applyTo(PortSettings& settings) const;
};
