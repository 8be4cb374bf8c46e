#include "platform/interface/SystemColorMap.h"

#include <atomic>
#include <cstdint>
#include <mutex>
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
//
// A cell's list is made the first time a colour in it is asked for: building
// all 32768 up front cost start-up about 15 ms, while the game's pictures
// touch a few hundred cells.
constexpr int kCellShift = 3;
constexpr int kCellsPerAxis = 256 >> kCellShift;
constexpr int kCellSize = 1 << kCellShift;
constexpr int kCells = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;

struct Channels {
    int red[256];
    int green[256];
    int blue[256];
};

const Channels& MapChannels() {
    static const Channels channels = [] {
        const auto& map = SystemColorMap();
        Channels c{};
        for (int i = 0; i < 256; ++i) {
            c.red[i] = map[std::size_t(i)].red;
            c.green[i] = map[std::size_t(i)].green;
            c.blue[i] = map[std::size_t(i)].blue;
        }
        return c;
    }();
    return channels;
}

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

// One cell: how many candidates (0 until built), then the candidates. With
// this map a cell never has more than 12; a map that gave one more than
// fits would mark it kScanAll and search every entry there.
constexpr int kCellRoom = 15;
constexpr uint8 kScanAll = 0xff;

struct Cell {
    std::atomic<uint8> count{0};
    uint8 entries[kCellRoom] = {};
};

// Constant-initialised: zero pages that only the cells in use ever touch.
constinit Cell gCells[kCells];
constinit std::mutex gBuildMutex;

void BuildCell(int index, Cell& cell) {
    const Channels& c = MapChannels();
    const int low[3] = {(index / (kCellsPerAxis * kCellsPerAxis)) * kCellSize,
                        ((index / kCellsPerAxis) % kCellsPerAxis) * kCellSize, (index % kCellsPerAxis) * kCellSize};
    const int* channel[3] = {c.red, c.green, c.blue};
    int nearMin[255];
    int bound = 1 << 30;
    for (int i = 0; i < 255; ++i) {
        int near = 0, far = 0;
        for (int a = 0; a < 3; ++a) {
            const int n = AxisMin(channel[a][i], low[a], low[a] + kCellSize - 1);
            const int f = AxisMax(channel[a][i], low[a], low[a] + kCellSize - 1);
            near += n * n;
            far += f * f;
        }
        nearMin[i] = near;
        if (far < bound) bound = far;
    }
    int count = 0;
    for (int i = 0; i < 255; ++i) {
        if (nearMin[i] > bound) continue;
        if (count == kCellRoom) {
            count = kScanAll;
            break;
        }
        cell.entries[count++] = uint8(i);
    }
    cell.count.store(uint8(count), std::memory_order_release);
}

// Any thread may ask. A cell is written once, under the mutex, before its
// count is published; readers read it only after seeing that count.
const Cell& CellFor(int index) {
    Cell& cell = gCells[index];
    if (cell.count.load(std::memory_order_acquire) != 0) return cell;
    std::lock_guard<std::mutex> guard(gBuildMutex);
    if (cell.count.load(std::memory_order_relaxed) == 0) BuildCell(index, cell);
    return cell;
}

}  // namespace

const std::array<rgb_color, 256>& SystemColorMap() {
    static const std::array<rgb_color, 256> map = BuildColorMap();
    return map;
}

uint8 NearestSystemIndex(uint8 red, uint8 green, uint8 blue) {
    const Channels& c = MapChannels();
    const Cell& cell = CellFor(((red >> kCellShift) * kCellsPerAxis + (green >> kCellShift)) * kCellsPerAxis +
                               (blue >> kCellShift));
    const uint8 count = cell.count.load(std::memory_order_relaxed);
    const int candidates = count == kScanAll ? 255 : count;
    int best = 0;
    int bestDistance = 1 << 30;
    for (int k = 0; k < candidates; ++k) {
        const int i = count == kScanAll ? k : cell.entries[k];
        const int dr = c.red[i] - red, dg = c.green[i] - green, db = c.blue[i] - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8(best);
}

}  // namespace zorbalt::platform
