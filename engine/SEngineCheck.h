// What a replay compares at its check frames: a hash of the crowd and of the
// weapons' places, and the values a player could see differ, kept apart so
// that a mismatch can say which one went wrong.
#pragma once

#include "platform/kernel/KernelTypes.h"

struct SEngineCheck {
    uint32 crowd = 0;
    uint32 nerdsLeft = 0;
    uint32 shots = 0;
    int32 weapon = 0;
    int32 scrollX = 0;
    int32 scrollY = 0;

    bool operator==(const SEngineCheck&) const = default;
    // The name of the first value that differs from `recorded`, or null.
    const char* firstDifference(const SEngineCheck& recorded) const;
};
