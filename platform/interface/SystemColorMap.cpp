#include "platform/interface/SystemColorMap.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace zorbalt::platform {

namespace {

// Beyond the 6x6x6 cube: the greys between its levels, so shading stays smooth.
constexpr uint8 kExtraGreys[] = {34, 68, 85, 119, 136, 170, 187, 221, 238};

// Skin, hair, wood and earth tones the cube renders badly.
constexpr rgb_color kWarmTones[] = {
    {255, 224, 189, 255}, {255, 214, 170, 255}, {250, 200, 152, 255}, {240, 184, 136, 255},
    {228, 168, 120, 255}, {214, 150, 104, 255}, {196, 132, 90, 255},  {176, 114, 76, 255},
    {150, 96, 64, 255},   {124, 78, 52, 255},   {100, 62, 42, 255},   {76, 48, 32, 255},
    {56, 36, 24, 255},    {230, 200, 120, 255}, {200, 170, 100, 255}, {170, 140, 80, 255},
    {140, 112, 64, 255},  {112, 88, 52, 255},   {88, 104, 56, 255},   {64, 84, 44, 255},
    {44, 62, 34, 255},    {120, 128, 92, 255},  {96, 100, 76, 255},   {72, 76, 60, 255},
    {180, 60, 40, 255},   {130, 40, 30, 255},   {90, 24, 20, 255},    {255, 236, 210, 255}, {200, 80, 70, 255},
};

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;
// The cube less black and white, plus the extras, fill the 252 free indices exactly.
static_assert(kCubeLevels * kCubeLevels * kCubeLevels - 2 + std::size(kExtraGreys) + std::size(kWarmTones) == 252);

std::array<rgb_color, 256> BuildColorMap() {
    std::array<rgb_color, 256> map{};
    map[kSystemBlackIndex] = {0, 0, 0, 255};
    map[kSystemNearBlackIndex] = {16, 16, 16, 255};
    map[kSystemWhiteIndex] = {255, 255, 255, 255};
    // Never the answer for an opaque colour; an unlikely mauve-grey keeps it visible if misused.
    map[kSystemTransparentIndex] = {0x77, 0x74, 0x77, 0};

    std::vector<rgb_color> rest;
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b) {
                const bool black = r == 0 && g == 0 && b == 0;
                const bool white = r == kCubeLevels - 1 && g == kCubeLevels - 1 && b == kCubeLevels - 1;
                if (black || white) continue;  // already at their fixed indices
                rest.push_back({uint8(r * kCubeStep), uint8(g * kCubeStep), uint8(b * kCubeStep), 255});
            }
    for (uint8 grey : kExtraGreys) rest.push_back({grey, grey, grey, 255});
    for (const rgb_color& tone : kWarmTones) rest.push_back(tone);

    std::size_t next = 0;
    for (int i = 0; i < 256; ++i) {
        if (i == kSystemBlackIndex || i == kSystemNearBlackIndex || i == kSystemWhiteIndex ||
            i == kSystemTransparentIndex)
            continue;
        map[std::size_t(i)] = rest.at(next++);
    }
    return map;
}

// The inverse table: RGB space cut into 8x8x8 cells; each cell lists, in index
// order, the entries that can be nearest to some point of it. An entry whose
// closest possible distance to the cell exceeds the smallest farthest distance
// of any entry can never win there. Ties keep the lower index because the
// lists stay in index order and a query only replaces on a strictly smaller
// distance.
constexpr int kCellShift = 3;
constexpr int kCellsPerAxis = 256 >> kCellShift;
constexpr int kCellSize = 1 << kCellShift;

struct InverseTable {
    std::vector<uint32_t> start;  // kCellsPerAxis^3 + 1 offsets into candidates
    std::vector<uint8> candidates;
    int red[256];
    int green[256];
    int blue[256];
};

int AxisMin(int value, int low, int high) {
    if (value < low) return low - value;
    if (value > high) return value - high;
    return 0;
}

int AxisMax(int value, int low, int high) {
    const int a = value - low, b = high - value;
    const int da = a < 0 ? -a : a, db = b < 0 ? -b : b;
    return da > db ? da : db;
}

InverseTable BuildInverseTable() {
    const auto& map = SystemColorMap();
    InverseTable table;
    for (int i = 0; i < 256; ++i) {
        table.red[i] = map[std::size_t(i)].red;
        table.green[i] = map[std::size_t(i)].green;
        table.blue[i] = map[std::size_t(i)].blue;
    }
    const int cells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
    table.start.reserve(std::size_t(cells) + 1);
    // Box distances split by axis: per axis, cell position and entry, the
    // squared nearest and farthest distance along that axis.
    struct AxisBounds {
        int nearest[kCellsPerAxis][255];
        int farthest[kCellsPerAxis][255];
    };
    std::vector<AxisBounds> axes(3);
    const int* channel[3] = {table.red, table.green, table.blue};
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < kCellsPerAxis; ++c)
            for (int i = 0; i < 255; ++i) {
                const int low = c * kCellSize, high = low + kCellSize - 1;
                const int n = AxisMin(channel[a][i], low, high), f = AxisMax(channel[a][i], low, high);
                axes[std::size_t(a)].nearest[c][i] = n * n;
                axes[std::size_t(a)].farthest[c][i] = f * f;
            }
    int nearMin[255];
    for (int cell = 0; cell < cells; ++cell) {
        const int cr = cell / (kCellsPerAxis * kCellsPerAxis);
        const int cg = (cell / kCellsPerAxis) % kCellsPerAxis;
        const int cb = cell % kCellsPerAxis;
        int bound = 1 << 30;
        for (int i = 0; i < 255; ++i) {
            nearMin[i] = axes[0].nearest[cr][i] + axes[1].nearest[cg][i] + axes[2].nearest[cb][i];
            const int far = axes[0].farthest[cr][i] + axes[1].farthest[cg][i] + axes[2].farthest[cb][i];
            if (far < bound) bound = far;
        }
        table.start.push_back(uint32_t(table.candidates.size()));
        for (int i = 0; i < 255; ++i)
            if (nearMin[i] <= bound) table.candidates.push_back(uint8(i));
    }
    table.start.push_back(uint32_t(table.candidates.size()));
    return table;
}

}  // namespace

const std::array<rgb_color, 256>& SystemColorMap() {
    static const std::array<rgb_color, 256> map = BuildColorMap();
    return map;
}

uint8 NearestSystemIndex(uint8 red, uint8 green, uint8 blue) {
    static const InverseTable table = BuildInverseTable();
    const int cell = ((red >> kCellShift) * kCellsPerAxis + (green >> kCellShift)) * kCellsPerAxis +
                     (blue >> kCellShift);
    const uint32_t end = table.start[std::size_t(cell) + 1];
    int best = 0;
    int bestDistance = 1 << 30;
    for (uint32_t k = table.start[std::size_t(cell)]; k < end; ++k) {
        const int i = table.candidates[k];
        const int dr = table.red[i] - red, dg = table.green[i] - green, db = table.blue[i] - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8(best);
}

}  // namespace zorbalt::platform
