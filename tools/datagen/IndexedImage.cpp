/*
 * Keeps a picture as one row-major block of colour indices and does the drawing on it. Shapes
 * reach the pixels through set(), which drops what falls outside, so clipping lives in one place;
 * recolor() walks the block directly. The turning methods return new pictures, the drawing methods
 * change this one, and later strokes overwrite earlier ones.
 */
#include "tools/datagen/IndexedImage.h"

#include <cstdlib>

namespace zorbalt::datagen {

IndexedImage::IndexedImage(int width, int height, uint8_t fill)
    : mWidth(width), mHeight(height), mPixels(std::size_t(width) * std::size_t(height), fill) {}

uint8_t IndexedImage::at(int x, int y) const {
    // Index 0 is a colour too, so a caller for whom the border matters has to check it, as
    // outline() does.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mPixels[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)];
}

void IndexedImage::set(int x, int y, uint8_t index) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    mPixels[std::size_t(y) * std::size_t(mWidth) + std::size_t(x)] = index;
}

void IndexedImage::fillRect(int x, int y, int w, int h, uint8_t index) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, index);
}

void IndexedImage::frameRect(int x, int y, int w, int h, uint8_t index) {
    fillRect(x, y, w, 1, index);
    fillRect(x, y + h - 1, w, 1, index);
    fillRect(x, y, 1, h, index);
    fillRect(x + w - 1, y, 1, h, index);
}

void IndexedImage::line(int x0, int y0, int x1, int y1, uint8_t index) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err weighs the two steps against each other. From (30, 23) to (31, 16) it gives four pixels
    // in column 30, rows 23 to 20, then four in column 31.
    int err = dx + dy;
    for (;;) {
        set(x0, y0, index);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void IndexedImage::fillCircle(int cx, int cy, int r, uint8_t index) { fillEllipse(cx, cy, r, r, index); }

void IndexedImage::fillEllipse(int cx, int cy, int rx, int ry, uint8_t index) {
    if (rx <= 0 || ry <= 0) return;
    // Integer test with a half-pixel allowance keeps small ellipses round.
    const long a = long(rx) * rx, b = long(ry) * ry;
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (long(i) * i * b + long(j) * j * a <= a * b + (a + b) / 4) set(cx + i, cy + j, index);
}

void IndexedImage::paste(const IndexedImage& source, int x, int y, int skip) {
    for (int j = 0; j < source.height(); ++j)
        for (int i = 0; i < source.width(); ++i) {
            const uint8_t p = source.at(i, j);
            // Compared as int, so the default -1 matches no pixel and everything is copied.
            if (int(p) != skip) set(x + i, y + j, p);
        }
}

void IndexedImage::outline(uint8_t clear, uint8_t ink) {
    // The copy stops the ring from growing on itself: fresh ink would count as shape for the
    // pixels to the right and below.
    const IndexedImage before = *this;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            if (before.at(x, y) != clear) continue;
            const bool edge = (x > 0 && before.at(x - 1, y) != clear) ||
                              (x + 1 < mWidth && before.at(x + 1, y) != clear) ||
                              (y > 0 && before.at(x, y - 1) != clear) ||
                              (y + 1 < mHeight && before.at(x, y + 1) != clear);
            if (edge) set(x, y, ink);
        }
}

IndexedImage IndexedImage::mirrored() const {
    IndexedImage out(mWidth, mHeight, 0);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) out.set(mWidth - 1 - x, y, at(x, y));
    return out;
}

IndexedImage IndexedImage::turnedRight() const {
    IndexedImage out(mHeight, mWidth, 0);
    // Pixel (x, y) goes to (height - 1 - y, x), so the top row becomes the right-hand column.
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) out.set(mHeight - 1 - y, x, at(x, y));
    return out;
}

void IndexedImage::recolor(uint8_t from, uint8_t to) {
    for (uint8_t& p : mPixels)
        if (p == from) p = to;
}

}  // namespace zorbalt::datagen
