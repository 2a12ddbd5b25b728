#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size& a, const Size& b) {
        return a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Size& a, const Size& b) { return !(a == b); }
};

// Right and bottom are exclusive: (0, 0, 2, 2) covers four pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Tested on the edges, so reversed rectangles, whose Width() or Height() is negative, are
    // caught too.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // A negative `d` shrinks the rectangle, possibly until it is empty.
    Rect Inflate(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    // An empty result is (0, 0, 0, 0), so empty rectangles compare equal.
    Rect Intersect(const Rect& o) const {
        // Disjoint inputs give reversed edges: (0, 0, 4, 4) with (6, 0, 9, 4) yields left 6 and
        // right 4, which the next line turns into the zero rectangle.
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// A coordinate, length or rectangle in pixels of a surface of scale k (Bitmap.h); far-off values
// saturate instead of wrapping.
inline int ToPixels(int v, int k) {
    return int(std::clamp<int64_t>(int64_t(v) * k, INT32_MIN, INT32_MAX));
}
inline Rect ToPixels(const Rect& r, int k) {
    if (k == 1) return r;
    return Rect{ToPixels(r.left, k), ToPixels(r.top, k), ToPixels(r.right, k), ToPixels(r.bottom, k)};
}

}  // namespace platform
