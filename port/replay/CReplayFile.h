// The replay file: CReplay to bytes and back (the layout is in
// docs/replay-format.md), and reading and writing whole files.
//
// Every byte read may be hostile: decoding checks each length and value
// against what is left and what the game can hold, and fails with one line.
#pragma once

#include <string>
#include <vector>

#include "port/replay/CReplay.h"

class CReplayFile {
public:
    // Larger files are refused while they are read: a frame takes about four
    // bytes, so this is hours of play, and the frames it can hold decode
    // into tens of megabytes at most.
    static constexpr long kMaxSize = 2L << 20;

    static std::vector<uint8> encode(const CReplay& replay);
    // False with the reason (e.g. "truncated at frame 12") in `error`.
    static bool decode(const uint8* data, size_t size, CReplay& replay, std::string& error);
    // The whole file, a plain one only (a named pipe would block); false
    // with the reason in `error`.
    static bool load(const char* path, CReplay& replay, std::string& error);
};
