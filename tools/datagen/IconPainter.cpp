/*
 * Draws the weapon panel's pictures from rectangles, lines, discs and polygons. plain() picks the
 * painter for a slot, two of them borrowed from PropPainter, and selected() lays that picture over
 * a lit tile. The painters here start from an all-kClear square and work back to front, since
 * later shapes cover earlier ones. outline() comes after the main shapes; what is drawn after it,
 * such as lettering or some of the sparks, gets no dark ring.
 */
#include "tools/datagen/IconPainter.h"

#include <cmath>
#include <vector>

#include "tools/datagen/Inks.h"
#include "tools/datagen/PixelFont.h"
#include "tools/datagen/PropPainter.h"

namespace zorbalt::datagen {

namespace {

constexpr int kIcon = 64;

struct Point {
    int x, y;
};

// Even-odd fill, sampled at pixel centres.
void fillPolygon(IndexedImage& img, const std::vector<Point>& pts, uint8_t index) {
    // From each pixel a ray runs to the right and flips `inside` at every edge it crosses, so an
    // odd count means inside. The closing edge from the last point to the first is implied, and an
    // empty list draws nothing.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const double xi = pts[i].x, yi = pts[i].y, xj = pts[j].x, yj = pts[j].y;
                // Corners sit on whole numbers and py on a half, so no ray meets a corner. The
                // first test also rules out level edges, where yj - yi would be 0.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) img.set(x, y, index);
        }
}

void star(IndexedImage& img, int cx, int cy) {
    const Inks& k = inks();
    img.line(cx - 4, cy, cx + 4, cy, k.yellow);
    img.line(cx, cy - 4, cx, cy + 4, k.yellow);
    img.line(cx - 3, cy - 3, cx + 3, cy + 3, k.spark);
    img.line(cx - 3, cy + 3, cx + 3, cy - 3, k.spark);
    img.set(cx, cy, k.white);
}

}  // namespace

IndexedImage IconPainter::rifle() {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, kClear);
    fillPolygon(img, {{3, 30}, {20, 31}, {22, 37}, {26, 37}, {26, 42}, {19, 42}, {16, 37}, {3, 40}}, k.wood);
    img.fillRect(3, 30, 3, 10, k.woodDark);
    img.fillRect(20, 30, 16, 6, k.steel);
    img.fillRect(36, 31, 24, 3, k.steelDark);
    img.fillRect(58, 29, 2, 2, k.steelDark);
    img.fillRect(22, 23, 16, 4, k.black);
    img.fillRect(24, 27, 2, 3, k.black);
    img.fillRect(34, 27, 2, 3, k.black);
    img.fillRect(37, 23, 2, 4, k.lens);
    img.frameRect(27, 36, 6, 5, k.steelDark);
    img.fillRect(20, 31, 16, 1, k.steelLight);
    img.outline(kClear, k.outline);
    return img;
}

IndexedImage IconPainter::automatic() {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, kClear);
    img.fillRect(4, 24, 12, 2, k.steelDark);
    img.fillRect(4, 24, 2, 8, k.steelDark);
    img.fillRect(14, 22, 28, 10, k.steelDark);
    img.fillRect(14, 22, 28, 2, k.steel);
    img.fillRect(42, 25, 10, 4, k.steel);
    img.fillRect(18, 32, 7, 13, k.black);
    img.fillRect(30, 32, 6, 20, k.steel);
    img.fillRect(30, 32, 1, 20, k.steelLight);
    img.frameRect(24, 32, 6, 6, k.steelDark);
    // A burst: three muzzle flashes and flying cases.
    star(img, 57, 27);
    // The cases and the lettering follow the ring and stay bare, while the star drawn before it is
    // ringed.
    img.outline(kClear, k.outline);
    for (int i = 0; i < 3; ++i) {
        img.fillRect(40 + i * 7, 44 - (i % 2) * 4, 2, 4, k.gold);
        img.set(40 + i * 7, 44 - (i % 2) * 4, k.yellowDark);
    }
    PixelFont::draw(img, 40, 54, "X3", k.yellow);
    return img;
}

IndexedImage IconPainter::dynamite() {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, kClear);
    for (int i = 0; i < 3; ++i) {
        // Sticks start at 17, 26 and 35 and are 8 wide, which leaves columns 25 and 34 clear;
        // outline() later darkens them and so parts the sticks.
        const int x = 17 + i * 9;
        img.fillRect(x, 24, 8, 32, k.red);
        img.fillRect(x, 24, 2, 32, ink(255, 102, 102));
        img.fillRect(x + 6, 24, 2, 32, k.redDark);
    }
    img.fillRect(16, 34, 28, 4, k.woodDark);
    img.fillRect(16, 46, 28, 4, k.woodDark);
    img.line(30, 23, 31, 16, k.wood);
    img.line(31, 16, 38, 11, k.wood);
    img.line(38, 11, 44, 10, k.wood);
    img.outline(kClear, k.outline);
    star(img, 46, 9);
    return img;
}

IndexedImage IconPainter::bolt() {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, kClear);
    fillPolygon(img, {{38, 3}, {16, 35}, {29, 35}, {22, 61}, {48, 25}, {35, 25}, {46, 3}}, k.spark);
    fillPolygon(img, {{40, 7}, {22, 32}, {32, 32}, {28, 48}, {42, 28}, {31, 28}, {42, 7}}, k.white);
    // Each ring turns clear pixels into ink, so the next call lands one pixel further out: dark
    // yellow, then blue, then the glow colour.
    img.outline(kClear, k.yellowDark);
    img.outline(kClear, k.sparkBlue);
    img.outline(kClear, k.glow);
    return img;
}

IndexedImage IconPainter::bomb() {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, kClear);
    img.fillCircle(29, 39, 17, k.black);
    img.fillCircle(23, 32, 4, k.steelDark);
    img.fillCircle(22, 31, 2, k.steel);
    img.fillRect(33, 18, 9, 7, k.steelDark);
    img.fillRect(33, 18, 9, 2, k.steel);
    img.line(38, 17, 41, 11, k.wood);
    img.line(41, 11, 47, 8, k.wood);
    img.outline(kClear, k.outline);
    star(img, 50, 7);
    return img;
}

IndexedImage IconPainter::quit() {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, kClear);
    img.fillRect(8, 6, 26, 42, k.woodDark);
    img.fillRect(11, 9, 20, 39, k.black);
    // The door swung open.
    fillPolygon(img, {{11, 9}, {22, 13}, {22, 51}, {11, 48}}, k.wood);
    img.fillRect(19, 30, 2, 3, k.yellow);
    // An arrow out of the door.
    img.fillRect(26, 27, 20, 6, k.red);
    fillPolygon(img, {{45, 20}, {57, 30}, {45, 40}}, k.red);
    img.fillRect(26, 27, 20, 2, ink(255, 102, 102));
    img.outline(kClear, k.outline);
    PixelFont::draw(img, 12, 54, "QUIT", k.white);
    return img;
}

IndexedImage IconPainter::plain(int slot) {
    switch (slot) {
        case 0: return rifle();
        case 1: return automatic();
        case 2: return dynamite();
        case 3: return bolt();
        case 4: return PropPainter::roller(0);
        case 5: return PropPainter::can();
        case 6: return bomb();
        // Takes slot 7 and any number outside 0 to 7 as well.
        default: return quit();
    }
}

IndexedImage IconPainter::selected(int slot) {
    const Inks& k = inks();
    IndexedImage img(kIcon, kIcon, k.glow);
    // A lit tile: soft rings of light towards the middle, a gold border.
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            // The true middle lies between pixels 31 and 32. Below 22 the light is solid, below 30
            // every other pixel takes it, and beyond that the plain glow remains.
            const double d = std::hypot(x - 31.5, y - 31.5);
            if (d < 22 || (d < 30 && (x + y) % 2 == 0)) img.set(x, y, k.glowLight);
        }
    img.frameRect(0, 0, kIcon, kIcon, k.gold);
    img.frameRect(1, 1, kIcon - 2, kIcon - 2, k.gold);
    img.frameRect(2, 2, kIcon - 4, kIcon - 4, k.white);
    // kClear pixels are skipped, so the tile shows around the picture. The border is already
    // there, and a picture reaching the edge would cover it.
    img.paste(plain(slot), 0, 0, kClear);
    // Rounded corners; the top-left ones must stay clear in any case.
    for (int c = 0; c < 4; ++c) {
        // Bit 0 of c picks the right side, bit 1 the bottom, and dx and dy point inwards: c = 3
        // clears (63, 63), (62, 63) and (63, 62).
        const int x = (c & 1) ? kIcon - 1 : 0, y = (c & 2) ? kIcon - 1 : 0;
        const int dx = (c & 1) ? -1 : 1, dy = (c & 2) ? -1 : 1;
        img.set(x, y, kClear);
        img.set(x + dx, y, kClear);
        img.set(x, y + dy, kClear);
    }
    return img;
}

}  // namespace zorbalt::datagen
