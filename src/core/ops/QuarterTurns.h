#pragma once

#include <string>
#include <vector>

// The eight ways a picture can be turned by quarter turns and flips, kept as the 2 x 2 matrix of
// -1/0/1 they apply to pixel positions measured from the centre (x right, y down), and a rectangle
// cut out of the turned picture. A run of rotate, flip and crop operations comes down to one of
// each, which a JPEG can undergo without decoding its pixels.
struct QuarterTurn {
    int xx = 1, xy = 0, yx = 0, yy = 1;  // x' = xx*x + xy*y, y' = yx*x + yy*y

    static QuarterTurn ClockwiseQuarter() { return {0, -1, 1, 0}; }
    static QuarterTurn CounterClockwiseQuarter() { return {0, 1, -1, 0}; }
    static QuarterTurn Half() { return {-1, 0, 0, -1}; }
    static QuarterTurn Mirror() { return {-1, 0, 0, 1}; }  // left and right change places
    static QuarterTurn TopBottom() { return {1, 0, 0, -1}; }
    // What makes a picture stored with EXIF orientation 1 ... 8 upright (identity for any other value).
    static QuarterTurn ForOrientation(int orientation);

    // This turn after `first`.
    QuarterTurn After(const QuarterTurn& first) const;
    bool Swaps() const { return xx == 0; }
    bool IsIdentity() const { return xx == 1 && yy == 1; }
    bool operator==(const QuarterTurn& o) const { return xx == o.xx && xy == o.xy && yx == o.yx && yy == o.yy; }
};

enum class Edge { Top, Bottom, Left, Right };
// Where a picture's edge lies once the picture is turned.
Edge TurnEdge(const QuarterTurn& turn, Edge edge);

// Columns left ... right - 1, rows top ... bottom - 1.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Where `rect` of a width x height picture lies once the picture is turned by `turn`.
PixelRect TurnRect(const QuarterTurn& turn, const PixelRect& rect, int width, int height);

// A width x height picture turned by `turn`, then cut to `cut` (in the turned picture's pixels).
struct TurnAndCut {
    QuarterTurn turn;
    PixelRect cut;
    int width = 0, height = 0;  // of the picture before the turn

    int TurnedWidth() const { return turn.Swaps() ? height : width; }
    int TurnedHeight() const { return turn.Swaps() ? width : height; }
    bool Cuts() const { return !(cut == PixelRect{0, 0, TurnedWidth(), TurnedHeight()}); }

    static TurnAndCut None(int width, int height) { return {QuarterTurn(), {0, 0, width, height}, width, height}; }
    // Adds an operation named as on orvanel-tool's command line: rotate-cw, rotate-ccw, rotate-180,
    // flip-h, flip-v or crop=L,T,R,B (clamped as the crop clamps it). False for any other operation,
    // and for a crop that leaves nothing.
    bool Add(const std::string& op);
    bool AddAll(const std::vector<std::string>& ops);
};
