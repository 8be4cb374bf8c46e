// The engine thread's port, for tests that read what the input side posts.
// The thread itself ends at once; its port stays until the wrapper goes.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gCMoteur.h"
#include "system/bCThread.h"

struct PortMessage {
    uint32 code;
    int32 first;
    int32 second;
    bool operator==(const PortMessage&) const = default;
};

inline void PrintTo(const PortMessage& m, std::ostream* os) {
    const char c[5] = {char(m.code >> 24), char(m.code >> 16), char(m.code >> 8), char(m.code), 0};
    *os << c << "(" << m.first << ", " << m.second << ")";
}

class EnginePort {
public:
    EnginePort() : mSaved(gThreadMoteur) {
        EXPECT_TRUE(mThread.launch(+[] {}, 1));
        gThreadMoteur = &mThread;
    }
    ~EnginePort() { gThreadMoteur = mSaved; }
    EnginePort(const EnginePort&) = delete;
    EnginePort& operator=(const EnginePort&) = delete;

    std::vector<PortMessage> drain() {
        std::vector<PortMessage> out;
        unsigned long code = 0;
        unsigned long value = 0;
        void* data = nullptr;
        while (mThread.receiveMessage(code, value, data)) {
            out.push_back({uint32(code), int32(uint32(value)), int32(uint32(reinterpret_cast<uintptr_t>(data)))});
        }
        return out;
    }

private:
    CThread mThread;
    CThread* mSaved;
};
