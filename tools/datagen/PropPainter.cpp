/*
 * Draws each prop from plain shapes on a kClear canvas, back to front, so the order of the calls
 * decides what stays visible. The outline is the last step each time, because it has to follow the
 * finished shape. Only the roller has frames; they differ in the spoke angle and the puff of
 * smoke.
 */
#include "tools/datagen/PropPainter.h"

#include <cmath>

#include "tools/datagen/Inks.h"

namespace zorbalt::datagen {

namespace {

// Tests every pixel's distance from the centre; r0 is included and r1 is not, so rings sharing a
// radius don't overlap.
void ring(IndexedImage& img, int cx, int cy, double r0, double r1, uint8_t index) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d >= r0 && d < r1) img.set(x, y, index);
        }
}

// Two spokes across a wheel, turned by `angle` so two frames seem to roll.
void spokes(IndexedImage& img, int cx, int cy, int r, double angle, uint8_t index) {
    // Each line runs through the centre to both sides, so two of them at right angles look like
    // four arms.
    for (int i = 0; i < 2; ++i) {
        const double a = angle + i * 1.5707963;
        const int dx = int(std::lround(std::cos(a) * r)), dy = int(std::lround(std::sin(a) * r));
        img.line(cx - dx, cy - dy, cx + dx, cy + dy, index);
    }
}

}  // namespace

IndexedImage PropPainter::aimMark() {
    const Inks& k = inks();
    IndexedImage img(32, 32, kClear);
    ring(img, 16, 16, 9.0, 11.2, k.red);
    // Gaps where the cross passes through the ring.
    img.fillRect(15, 4, 3, 24, kClear);
    // The cuts must come before the red arms, which run through the same pixels and would be
    // erased.
    img.fillRect(4, 15, 24, 3, kClear);
    img.fillRect(16, 3, 1, 10, k.red);
    img.fillRect(16, 20, 1, 10, k.red);
    img.fillRect(3, 16, 10, 1, k.red);
    img.fillRect(20, 16, 10, 1, k.red);
    img.set(16, 16, k.white);
    img.outline(kClear, k.outline);
    return img;
}

IndexedImage PropPainter::roller(int frame) {
    const Inks& k = inks();
    IndexedImage img(64, 64, kClear);
    // An eighth of a turn per frame. The spokes look the same after a quarter turn, so frame 1
    // falls halfway: with r = 12 the ends move from (12, 0) to (8, 8).
    const double turn = frame * 0.7853982;
    // Cabin with its window and roof.
    img.fillRect(10, 8, 20, 18, k.yellow);
    img.fillRect(13, 11, 14, 10, k.lens);
    img.fillRect(13, 11, 3, 10, k.white);
    img.fillRect(8, 5, 24, 3, k.yellowDark);
    // Engine body and exhaust.
    img.fillRect(6, 26, 34, 16, k.yellow);
    img.fillRect(6, 38, 34, 4, k.yellowDark);
    for (int x = 10; x < 28; x += 4) img.fillRect(x, 29, 2, 7, k.yellowDark);
    img.fillRect(34, 12, 3, 14, k.steelDark);
    img.fillCircle(frame == 0 ? 36 : 38, frame == 0 ? 7 : 4, 2, k.smoke);
    // The yoke over the drum.
    img.fillRect(30, 27, 28, 5, k.yellowDark);
    img.fillRect(40, 32, 8, 10, k.yellowDark);
    // Rear wheel and the heavy front drum.
    img.fillCircle(18, 51, 10, k.black);
    img.fillCircle(18, 51, 5, k.steel);
    spokes(img, 18, 51, 9, turn, k.steelDark);
    img.fillCircle(18, 51, 2, k.yellow);
    // The drum covers the lower end of the yoke, so it must be drawn after it.
    img.fillCircle(45, 47, 15, k.steel);
    ring(img, 45, 47, 12.5, 15.5, k.steelDark);
    spokes(img, 45, 47, 12, turn, k.steelDark);
    img.fillCircle(45, 47, 3, k.yellow);
    img.fillRect(36, 37, 4, 2, k.steelLight);
    img.outline(kClear, k.outline);
    return img;
}

IndexedImage PropPainter::can() {
    const Inks& k = inks();
    IndexedImage img(64, 64, kClear);
    // Speed lines: it is falling.
    img.fillRect(24, 4, 1, 6, k.steelLight);
    img.fillRect(32, 2, 1, 7, k.steelLight);
    img.fillRect(40, 4, 1, 6, k.steelLight);
    img.fillRect(20, 15, 24, 37, k.red);
    img.fillEllipse(32, 52, 11, 3, k.steel);
    // Covers the upper half of the steel ellipse, leaving only its curve below row 51 as the can's
    // bottom rim.
    img.fillRect(20, 15, 24, 37, k.red);
    img.fillRect(39, 15, 5, 37, k.redDark);
    img.fillRect(23, 17, 3, 33, ink(255, 102, 102));
    // The ribbon round the can.
    for (int x = 20; x < 44; ++x) {
        // The wave swings 4 pixels around row 32 and repeats about every 19 columns, so the can
        // shows a little over one period.
        const int y = 32 + int(std::lround(4.0 * std::sin((x - 20) * 0.33)));
        img.fillRect(x, y, 1, 3, k.white);
    }
    img.fillRect(20, 47, 24, 2, k.steelLight);
    img.fillEllipse(32, 14, 12, 3, k.steelLight);
    img.fillEllipse(32, 14, 9, 2, k.steel);
    img.fillRect(29, 13, 6, 2, k.steelDark);  // the tab
    img.outline(kClear, k.outline);
    return img;
}

}  // namespace zorbalt::datagen
