/*
 * Turns a text such as "crop=0,0,50,40" into a checked ParsedOp and runs the matching pixel
 * operation. Checking and applying share Parse, so they accept the same texts and give the same
 * reasons for refusing one. Applying adds the tests that need a picture: that one is loaded and
 * that a crop leaves something of it.
 */
#include "core/ops/NamedOperation.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "core/ops/Crop.h"
#include "core/ops/Filters.h"
#include "core/ops/Flip.h"
#include "core/ops/OpsSupport.h"
#include "core/ops/ResizeBicubic.h"
#include "core/ops/ResizeFastLinear.h"
#include "core/ops/Rotate.h"
#include "core/ops/Tone.h"

namespace {

// A whole number in [lo, hi]: an optional minus sign and decimal digits, nothing else.
bool ParseInt(const std::string& text, int lo, int hi, int& value) {
    // An empty text, a lone minus, a plus sign and spaces are all refused. The output is written
    // only on success.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // The limit is one above INT_MAX so that -2147483648 can still be read; the positive
        // 2147483648 passes here and fails the range test below. Stopping at this size also keeps
        // v * 10 far from overflowing 64 bits.
        if (v > int64_t(INT_MAX) + 1) return false;  // stops runaway digit strings
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    value = int(v);
    return true;
}

// `count` whole numbers in [lo, hi] separated by `separator`.
bool ParseList(const std::string& text, char separator, size_t count, int lo, int hi,
               std::vector<int>& values) {
    values.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        int v = 0;
        // Each piece must be a number by itself, so "1,,2" and a trailing separator fail on the
        // empty piece. On failure, values may hold the numbers read so far.
        if (!ParseInt(text.substr(start, end == std::string::npos ? std::string::npos : end - start), lo, hi,
                      v))
            return false;
        values.push_back(v);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return values.size() == count;
}

using Simple = bool (*)(Image&);

struct SimpleOp {
    const char* name;
    Simple run;
};

// Operations without an argument. An entry here is enough for both parsing and running; ParsedOp
// points into this array, which lives as long as the program.
const SimpleOp kSimpleOps[] = {
    {"rotate-cw", RotateClockwise},
    {"rotate-ccw", RotateCounterClockwise},
    {"rotate-180", Rotate180},
    {"flip-h", FlipHorizontal},
    {"flip-v", FlipVertical},
    {"sharpen", Sharpen},
    {"blur", Blur},
    {"smooth", Smooth},
};

// An operation line read and checked: its name, its simple operation if it is one, its numbers.
struct ParsedOp {
    std::string name;
    const SimpleOp* simple = nullptr;
    std::vector<int> v;
};

bool Parse(const std::string& op, ParsedOp& parsed, std::string& error) {
    const size_t eq = op.find('=');
    // Without '=', eq is npos and substr takes the whole text as the name. Only the first '='
    // splits, so a later one lands in the argument and fails as a digit.
    const std::string name = op.substr(0, eq);
    const bool hasArgument = eq != std::string::npos;
    const std::string argument = hasArgument ? op.substr(eq + 1) : std::string();
    auto fail = [&](const std::string& why) {
        error = op + ": " + why;
        return false;
    };

    parsed.name = name;
    parsed.simple = nullptr;
    for (const SimpleOp& s : kSimpleOps)
        if (name == s.name) parsed.simple = &s;
    const bool simple = parsed.simple != nullptr;
    const bool known = simple || name == "crop" || name == "resize-fast" || name == "resize-bicubic" ||
                       name == "brightness" || name == "contrast" || name == "channels";
    if (!known) return fail("unknown operation");
    // An '=' with nothing after it still counts as an argument, so "blur=" is refused here while
    // "crop=" goes on and fails in the list.
    if (simple && hasArgument) return fail("takes no argument");
    if (!simple && !hasArgument) return fail("needs an argument (" + name + "=...)");

    std::vector<int>& v = parsed.v;
    v.clear();
    if (name == "crop") {
        // Any int is accepted, negative ones included, because the edges are clamped to the
        // picture when the crop runs.
        if (!ParseList(argument, ',', 4, INT_MIN, INT_MAX, v))
            return fail("expected crop=LEFT,TOP,RIGHT,BOTTOM");
    } else if (name == "resize-fast" || name == "resize-bicubic") {
        if (!ParseList(argument, 'x', 2, 1, 65535, v)) return fail("expected WIDTHxHEIGHT, each 1 to 65535");
    } else if (name == "brightness" || name == "contrast") {
        v.resize(1);
        if (!ParseInt(argument, -100, 100, v[0])) return fail("expected a whole number from -100 to 100");
    } else if (name == "channels") {
        if (!ParseList(argument, ',', 3, -255, 255, v))
            return fail("expected RED,GREEN,BLUE, each -255 to 255");
    }
    return true;
}

}  // namespace

bool CheckNamedOperation(const std::string& op, std::string& error) {
    ParsedOp parsed;
    return Parse(op, parsed, error);
}

bool ApplyNamedOperation(Image& image, const std::string& op, std::string& error) {
    ParsedOp parsed;
    if (!Parse(op, parsed, error)) return false;
    const std::string& name = parsed.name;
    const SimpleOp* simple = parsed.simple;
    const std::vector<int>& v = parsed.v;
    auto fail = [&](const std::string& why) {
        error = op + ": " + why;
        return false;
    };
    // The other causes of failure are ruled out before an operation runs, so a false from it is
    // reported as lack of memory.
    auto ran = [&](bool ok) { return ok ? true : fail("not enough memory for this operation"); };

    if (!image.m_loaded || !ops_detail::HasPicture(image)) return fail("no picture is loaded");

    if (simple) return ran(simple->run(image));
    if (name == "crop") {
        const PixelBuffer& pb = *image.m_pixels;
        // Crop does the same clamping and refuses an empty result with a bare false, which ran
        // would report as lack of memory; testing first gives the real reason. On a 100 x 80
        // picture, crop=90,0,200,80 keeps 10 columns, while crop=100,0,200,80 clamps both sides to
        // 100 and is refused.
        const int left = ops_detail::ClampInt(v[0], 0, pb.width),
                  right = ops_detail::ClampInt(v[2], 0, pb.width);
        const int top = ops_detail::ClampInt(v[1], 0, pb.height),
                  bottom = ops_detail::ClampInt(v[3], 0, pb.height);
        if (right <= left || bottom <= top)
            return fail("the rectangle leaves nothing of the " + std::to_string(pb.width) + "x" +
                        std::to_string(pb.height) + " picture");
        return ran(Crop(image, v[0], v[1], v[2], v[3]));
    }
    if (name == "resize-fast") return ran(ResizeFastLinear(image, v[0], v[1]));
    if (name == "resize-bicubic") return ran(ResizeBicubic(image, v[0], v[1]));
    if (name == "brightness") return ran(AddBrightness(image, v[0]));
    if (name == "contrast") return ran(AdjustContrast(image, v[0]));
    // Parse lets no other name through, so this must be "channels". A new name accepted there
    // needs its own branch above, or it would end up here and read three values.
    return ran(SubtractChannels(image, v[0], v[1], v[2]));
}
