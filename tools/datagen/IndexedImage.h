// An 8-bit picture whose pixels are indices into the system colour map.
#pragma once

#include <cstdint>
#include <vector>

namespace zorbalt::datagen {

class IndexedImage {
public:
    IndexedImage(int width, int height, uint8_t fill);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::vector<uint8_t>& pixels() const { return mPixels; }

    uint8_t at(int x, int y) const;
    // Writes outside the picture are dropped, so painters need not clip.
    void set(int x, int y, uint8_t index);
    void fillRect(int x, int y, int w, int h, uint8_t index);
    void frameRect(int x, int y, int w, int h, uint8_t index);
    void line(int x0, int y0, int x1, int y1, uint8_t index);
    void fillCircle(int cx, int cy, int r, uint8_t index);
    void fillEllipse(int cx, int cy, int rx, int ry, uint8_t index);
    // Copies another picture in; pixels equal to `skip` are left out.
    void paste(const IndexedImage& source, int x, int y, int skip = -1);
    // Rings every shape with one pixel of `ink` where it meets `clear`.
    void outline(uint8_t clear, uint8_t ink);
    IndexedImage mirrored() const;
    // Turned a quarter to the right (clockwise).
    IndexedImage turnedRight() const;
    // Replaces every `from` pixel with `to`.
    void recolor(uint8_t from, uint8_t to);

private:
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
};

}  // namespace zorbalt::datagen
