/*
 * Paints the lawn in two passes: grass first, pixel by pixel, then flowers on top. The grass adds
 * up a stripe and three sizes of noise, then dithers the sum to one of a few greens. Randomness
 * comes from hash() alone, so each run gives the same picture. Grass coordinates are taken modulo
 * the periods before use, which makes the lower half repeat the upper.
 */
#include "tools/datagen/FloorPainter.h"

#include <cmath>
#include <cstdint>

#include "tools/datagen/Inks.h"

namespace zorbalt::datagen {

namespace {

uint32_t hash(int x, int y, uint32_t salt) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Smooth value noise on a lattice that wraps at the floor's periods.
double noise(int x, int y, int cell, uint32_t salt) {
    // Lattice size in cells: 640 / 80 = 8 by 240 / 80 = 3. A new cell size has to divide both
    // periods, or the wrap in corner() would leave a seam.
    const int nx = FloorPainter::kPeriodX / cell, ny = FloorPainter::kPeriodY / cell;
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    auto corner = [&](int i, int j) { return double(hash((cx + i) % nx, (cy + j) % ny, salt) & 0xFFFF) / 65535.0; };
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

IndexedImage FloorPainter::paint() {
    const Inks& k = inks();
    IndexedImage img(640, 480, k.grass[2]);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int px = x % kPeriodX, py = y % kPeriodY;
            // Mowing stripes 80 wide, then patches and fine grain.
            const double stripe = ((px / 80) % 2 == 0) ? 0.55 : 0.0;
            const double v = stripe + 0.9 * noise(px, py, 80, 1) + 0.45 * noise(px, py, 16, 2) +
                             0.25 * noise(px, py, 4, 3);
            const double dither = (kBayer[py % 4][px % 4] + 0.5) / 16.0;
            // The sum peaks at 2.15, and 2.15 * 1.6 + 0.97 floors to 4. The lower bound does the
            // work: it lifts 0 to 1, which keeps grass[0] for shadows.
            int level = int(std::floor(v * 1.6 + dither));
            level = level < 1 ? 1 : level > 4 ? 4 : level;
            uint8_t index = k.grass[level];
            const uint32_t h = hash(px, py, 7);
            if ((h & 0xFF) < 10) index = k.grass[level > 1 ? level - 1 : 0];  // shadowed blades
            else if ((h & 0xFF) > 248) index = k.grass[5];                   // sunlit blades
            img.set(x, y, index);
        }
    // Clover flowers: a few small pale dots with a yellow heart.
    for (int i = 0; i < 70; ++i) {
        const uint32_t h = hash(i, 0, 11);
        const int fx = int(h % uint32_t(kPeriodX)), fy = int((h >> 12) % uint32_t(kPeriodY));
        for (int copy = 0; copy < 2; ++copy) {
            const int y0 = fy + copy * kPeriodY;
            for (int d = -1; d <= 1; ++d) {
                // The petals wrap round: a flower on row 0 puts one on row 479, and its copy on
                // row 240 puts one on row 239.
                img.set((fx + d + kPeriodX) % kPeriodX, y0 % 480, k.bone);
                img.set(fx, (y0 + d + 480) % 480, k.bone);
            }
            img.set(fx, y0 % 480, k.yellow);
        }
    }
    // The loader reads a white first pixel as transparency; keep grass there.
    if (img.at(0, 0) == k.white) img.set(0, 0, k.grass[2]);
    return img;
}

}  // namespace zorbalt::datagen
