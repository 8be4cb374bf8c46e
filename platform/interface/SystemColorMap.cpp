// Placeholder colour map until the real one lands.
#include "platform/interface/SystemColorMap.h"

namespace zorbalt::platform {

const std::array<rgb_color, 256>& SystemColorMap() {
    static const std::array<rgb_color, 256> map = [] {
        std::array<rgb_color, 256> m{};
        for (int i = 0; i < 256; ++i) m[i] = rgb_color{uint8(i), uint8(i), uint8(i), 255};
        m[63] = {255, 255, 255, 255};
        return m;
    }();
    return map;
}

uint8 NearestSystemIndex(uint8 red, uint8 green, uint8 blue) {
    const auto& map = SystemColorMap();
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 255; ++i) {
        long dr = long(map[i].red) - red, dg = long(map[i].green) - green, db = long(map[i].blue) - blue;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8(best);
}

}  // namespace zorbalt::platform
