// BPoint and BRect. A rectangle includes its right and bottom edges, so
// (0, 0, 639, 479) is 640 x 480 pixels.
#pragma once

#include <algorithm>

class BPoint {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr BPoint() = default;
    constexpr BPoint(float px, float py) : x(px), y(py) {}

    constexpr BPoint operator+(const BPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr BPoint operator-(const BPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const BPoint& o) const { return x == o.x && y == o.y; }
};

// The default rectangle (0, 0, -1, -1) is empty: IsValid() is false and Contains() holds for no
// point.
class BRect {
public:
    float left = 0.0f;
    float top = 0.0f;
    float right = -1.0f;
    float bottom = -1.0f;

    constexpr BRect() = default;
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

    // Distance between the edges, one less than the pixel count: (0, 0, 639, 479) has a Width() of
    // 639. Add 1 when counting columns or rows.
    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    // The cast drops the fraction, so a width of 10.7 gives 10.
    constexpr int IntegerWidth() const { return static_cast<int>(right - left); }
    constexpr int IntegerHeight() const { return static_cast<int>(bottom - top); }
    constexpr bool IsValid() const { return left <= right && top <= bottom; }
    constexpr BPoint LeftTop() const { return {left, top}; }
    constexpr BPoint RightBottom() const { return {right, bottom}; }

    constexpr bool Contains(BPoint p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // The far edges move first because they need the old left and top. (10, 10, 19, 19) moved to
    // (0, 0) gets right = 19 + (0 - 10) = 9, so the size is kept.
    constexpr BRect& OffsetTo(float x, float y) {
        right += x - left;
        bottom += y - top;
        left = x;
        top = y;
        return *this;
    }
    constexpr BRect& OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
    constexpr BRect& OffsetBy(float dx, float dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr BRect OffsetToCopy(float x, float y) const {
        BRect r = *this;
        r.OffsetTo(x, y);
        return r;
    }
    // Rectangles that do not meet give an invalid result, not an empty default: (0, 0, 9, 9) &
    // (20, 0, 29, 9) is (20, 0, 9, 9). Check IsValid() before using it.
    constexpr BRect operator&(const BRect& o) const {  // intersection
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    constexpr bool operator==(const BRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
