/*
 * Renders each sound through SoundDesigner and writes it as bare samples without a header: the
 * single sounds as 8-bit files, the two repeating ones as 16-bit. An entry's position in
 * kSingleNames is the id that single() switches on, so table and switch must change together.
 */
#include "tools/datagen/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "tools/datagen/SoundDesigner.h"

namespace zorbalt::datagen {

const char* const SoundFiles::kSingleNames[kSingleCount] = {
    "nerd_in.22m",  "nerd_out.22m", "n_gun.22m",   "n_elec1.22m", "n_select.22m", "n_explos.22m",
    "n_mine.22m",   "nerdfun1.22m", "nerdfun2.22m", "nerdfun3.22m", "nerdfun4.22m", "nerdfun5.22m",
    "n_ah1.22m",    "n_ah2.22m",    "n_ah3.22m",   "n_ah4.22m",   "n_ah5.22m",    "n_ah6.22m",
    "n_ah7.22m",    "n_ah8.22m",    "n_ah9.22m",   "n_ah10.22m",  "n_roul2.22m",
};
const char* const SoundFiles::kRepeatNames[kRepeatCount] = {"n_gun.22m", "n_roul1.22m"};

namespace {

Samples single(int id) {
    switch (id) {
        case 0: return SoundDesigner::crowdArrives();
        case 1: return SoundDesigner::closing();
        case 2: return SoundDesigner::gunshot(2);
        case 3: return SoundDesigner::zap();
        case 4: return SoundDesigner::click();
        case 5: return SoundDesigner::explosion();
        case 6: return SoundDesigner::mine();
        case 22: return SoundDesigner::rumble(2.0, false);
        // Ids 7 to 11 become idle 0 to 4, and 12 to 21 become cry 0 to 9.
        default: return id <= 11 ? SoundDesigner::idle(id - 7) : SoundDesigner::cry(id - 12);
    }
}

bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state that the write keeps, so one test here
    // covers it.
    return bool(file);
}

// Signed 8-bit, two's complement.
std::vector<uint8_t> eightBit(const Samples& s) {
    std::vector<uint8_t> out;
    out.reserve(s.size());
    // Clamping before the cast matters: 1.2 gives 152, which is held at 127 instead of wrapping to
    // -104.
    for (double v : s) out.push_back(uint8_t(int8_t(std::clamp(std::lround(v * 127.0), -128L, 127L))));
    return out;
}

// Signed 16-bit, little-endian whatever the build machine.
std::vector<uint8_t> sixteenBit(const Samples& s) {
    std::vector<uint8_t> out;
    out.reserve(s.size() * 2);
    for (double v : s) {
        // 0.5 becomes 16384, or 0x4000, stored as 00 then 40.
        const uint16_t w = uint16_t(int16_t(std::clamp(std::lround(v * 32767.0), -32768L, 32767L)));
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    }
    return out;
}

}  // namespace

// The folder must already exist, and the first failure stops the run. The "_8" suffix keeps the
// 8-bit n_gun.22m apart from the 16-bit one.
bool SoundFiles::writeAll(const std::string& folder) {
    for (int id = 0; id < kSingleCount; ++id)
        if (!save(folder + "/" + kSingleNames[id] + "_8", eightBit(single(id)))) return false;
    return save(folder + "/" + kRepeatNames[0], sixteenBit(SoundDesigner::gunshot(1002))) &&
           save(folder + "/" + kRepeatNames[1], sixteenBit(SoundDesigner::rumble(1.0, true)));
}

}  // namespace zorbalt::datagen
