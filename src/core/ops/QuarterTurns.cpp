#include "core/ops/QuarterTurns.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

QuarterTurn QuarterTurn::ForOrientation(int orientation) {
    switch (orientation) {
        case 2:
            return Mirror();
        case 3:
            return Half();
        case 4:
            return TopBottom();
        case 5:
            return {0, 1, 1, 0};  // transpose
        case 6:
            return ClockwiseQuarter();
        case 7:
            return {0, -1, -1, 0};  // transverse
        case 8:
            return CounterClockwiseQuarter();
        default:
            return {};
    }
}

QuarterTurn QuarterTurn::After(const QuarterTurn& first) const {
    return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, yx * first.xx + yy * first.yx,
            yx * first.xy + yy * first.yy};
}

Edge TurnEdge(const QuarterTurn& turn, Edge edge) {
    const int dx = edge == Edge::Right ? 1 : edge == Edge::Left ? -1 : 0;
    const int dy = edge == Edge::Bottom ? 1 : edge == Edge::Top ? -1 : 0;
    const int x = turn.xx * dx + turn.xy * dy, y = turn.yx * dx + turn.yy * dy;
    return x > 0 ? Edge::Right : x < 0 ? Edge::Left : y > 0 ? Edge::Bottom : Edge::Top;
}

PixelRect TurnRect(const QuarterTurn& turn, const PixelRect& rect, int width, int height) {
    const int turnedWidth = turn.Swaps() ? height : width;
    const int turnedHeight = turn.Swaps() ? width : height;
    // Edges in doubled coordinates about the centre, so that odd sizes stay whole numbers.
    const long x0 = 2L * rect.left - width, x1 = 2L * rect.right - width;
    const long y0 = 2L * rect.top - height, y1 = 2L * rect.bottom - height;
    const long ax = turn.xx * x0 + turn.xy * y0, bx = turn.xx * x1 + turn.xy * y1;
    const long ay = turn.yx * x0 + turn.yy * y0, by = turn.yx * x1 + turn.yy * y1;
    return {int((std::min(ax, bx) + turnedWidth) / 2), int((std::min(ay, by) + turnedHeight) / 2),
            int((std::max(ax, bx) + turnedWidth) / 2), int((std::max(ay, by) + turnedHeight) / 2)};
}

namespace {

// "L,T,R,B" as four whole numbers, nothing else.
bool ParseCrop(const std::string& text, long v[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != ',') return false;
        if (!(*p == '-' || (*p >= '0' && *p <= '9'))) return false;
        char* end = nullptr;
        errno = 0;
        v[i] = std::strtol(p, &end, 10);
        if (errno != 0 || v[i] < INT_MIN || v[i] > INT_MAX) return false;
        p = end;
    }
    return *p == '\0';
}

}  // namespace

bool TurnAndCut::Add(const std::string& op) {
    QuarterTurn step;
    if (op == "rotate-cw")
        step = QuarterTurn::ClockwiseQuarter();
    else if (op == "rotate-ccw")
        step = QuarterTurn::CounterClockwiseQuarter();
    else if (op == "rotate-180")
        step = QuarterTurn::Half();
    else if (op == "flip-h")
        step = QuarterTurn::Mirror();
    else if (op == "flip-v")
        step = QuarterTurn::TopBottom();
    else if (op.rfind("crop=", 0) == 0) {
        long v[4];
        if (!ParseCrop(op.substr(5), v)) return false;
        const long w = cut.Width(), h = cut.Height();
        const long left = std::clamp(v[0], 0L, w), right = std::clamp(v[2], 0L, w);
        const long top = std::clamp(v[1], 0L, h), bottom = std::clamp(v[3], 0L, h);
        if (right <= left || bottom <= top) return false;
        cut = {int(cut.left + left), int(cut.top + top), int(cut.left + right), int(cut.top + bottom)};
        return true;
    } else
        return false;
    cut = TurnRect(step, cut, TurnedWidth(), TurnedHeight());
    turn = step.After(turn);
    return true;
}

bool TurnAndCut::AddAll(const std::vector<std::string>& ops) {
    for (const std::string& op : ops)
        if (!Add(op)) return false;
    return true;
}
