// Pictures in flat colours that suit a 256-colour palette, and the fractal.
#include "Canvas.h"
#include "Scenes.h"

#include <algorithm>
#include <complex>

namespace samples {

// Paints three pictures: a city at sunset over a river, an escape-time fractal and a stone mosaic.
// Each function fills a Picture from a lambda that maps a point to a colour, with v running from 0
// to 1 down the picture and u from 0 to the aspect ratio. The skyline needs a fixed order: sky
// first, then buildings and birds drawn on the QImage, then a filter that mirrors the finished
// city. The mosaic splits its work, as MosaicDesign knows only the pattern while mosaic cuts it
// into tiles and asks for one colour per tile. Fixed seeds make the result repeatable.
QImage skylineAtSunset(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const float wl = 0.74f, sunX = A * 0.5f, sunY = 0.5f, sunR = 0.21f;
    const std::vector<Stop> sky{{0.f, hex(0x24143f)},
                                {0.3f, hex(0x5a1f5e)},
                                {0.55f, hex(0xa8326a)},
                                {0.78f, hex(0xef6a5a)},
                                {1.f, hex(0xfdb65a)}};
    const int bands = 11;
    pic.shade([&](float u, float v) {
        // Flat bands of sky, as a screen print would have them.
        const float t = v / wl * bands;
        // Band 0 takes the first sky colour and band 10 the last, because the divisor is bands -
        // 1. Each band stays flat until its final pixel, where f reaches 1 - px * bands / wl and
        // the next colour blends in to soften the step.
        const float band = std::floor(t), f = t - band;
        Col c = mix(ramp(sky, band / (bands - 1)), ramp(sky, (band + 1) / (bands - 1)),
                    smoothstep(1.f - px * bands / wl, 1.f, f));
        const float d = std::sqrt((u - sunX) * (u - sunX) + (v - sunY) * (v - sunY));
        // The edges are given in descending order, so coverage is 1 inside the disc and falls to 0
        // across two pixels at the rim.
        float sun = smoothstep(sunR + px, sunR - px, d);
        // The lower half of the sun is cut by widening gaps.
        const float below = (v - (sunY - 0.02f)) / sunR;
        if (below > 0) {
            const float period = 0.045f;
            const float g = fract((v - sunY) / period);
            // The gap is the share of each 0.045 period that is cut away. At v = 0.59, below is
            // about 0.52 and the gap about 0.29; at the foot of the sun it reaches about 0.60.
            const float gap = std::min(0.85f, below * 0.55f);
            sun *= smoothstep(gap - px / period, gap + px / period, g);
        }
        const Col sunCol = mix(hex(0xffe67a), hex(0xff6f61), smoothstep(sunY - sunR, sunY + sunR, v));
        return mix(c, sunCol, sun);
    });
    QImage img = pic.toImage(false);
    {
        // The inner block ends the sketch before img is read back into a Picture below.
        Sketch s(img);
        // Everything random in this block draws from one sequence, so an added or removed draw
        // changes every building and bird after it. No draw depends on the pixel size, only on the
        // aspect.
        Rng rng(97);
        struct Layer {
            Col col, windows;
            float minH, maxH, minW, maxW, lit;
        };
        // Layers run from far to near, and later ones paint over earlier ones. The farthest has
        // lit at 0 and so gets no windows.
        const Layer layers[] = {{hex(0x8a3c72), hex(0xb35a84), 0.12f, 0.28f, 0.05f, 0.11f, 0.f},
                                {hex(0x5a2460), hex(0xf7a85a), 0.08f, 0.36f, 0.05f, 0.1f, 0.25f},
                                {hex(0x2a1236), hex(0xffcf6a), 0.05f, 0.22f, 0.06f, 0.14f, 0.35f}};
        for (const Layer& layer : layers) {
            float x = -0.05f;
            while (x < A + 0.05f) {
                const float bw = rng.range(layer.minW, layer.maxW);
                float bh = rng.range(layer.minH, layer.maxH);
                // The address test picks out the middle layer. It works because the loop takes
                // layer by reference; a copy would never match.
                if (std::fabs(x + bw / 2 - A * 0.5f) < 0.15f && &layer == &layers[1])
                    bh *= 1.35f;  // taller towers mid-town
                const float top = wl - bh;
                const QColor body = qcol(layer.col);
                s.polygon({QPointF(x, wl), QPointF(x + bw, wl), QPointF(x + bw, top), QPointF(x, top)}, body);
                // Rolls 3 and 4 match no branch and leave a flat roof.
                const int roof = rng.below(5);
                if (roof == 0) {  // stepped top
                    s.polygon(
                        {QPointF(x + bw * 0.2f, top), QPointF(x + bw * 0.8f, top),
                         QPointF(x + bw * 0.8f, top - bh * 0.12f), QPointF(x + bw * 0.2f, top - bh * 0.12f)},
                        body);
                    s.polygon({QPointF(x + bw * 0.35f, top), QPointF(x + bw * 0.65f, top),
                               QPointF(x + bw * 0.65f, top - bh * 0.22f),
                               QPointF(x + bw * 0.35f, top - bh * 0.22f)},
                              body);
                } else if (roof == 1) {  // spire
                    s.polygon({QPointF(x + bw * 0.3f, top), QPointF(x + bw * 0.7f, top),
                               QPointF(x + bw * 0.5f, top - bh * 0.35f)},
                              body);
                } else if (roof == 2) {  // mast
                    s.polygon({QPointF(x + bw * 0.48f, top), QPointF(x + bw * 0.52f, top),
                               QPointF(x + bw * 0.51f, top - 0.06f), QPointF(x + bw * 0.49f, top - 0.06f)},
                              body);
                }
                if (layer.lit > 0) {
                    // The width is split into ninths and windows fill ninths 1, 3, 5 and 7, which
                    // leaves a wall strip between them and at both sides.
                    const float ww = bw / 9.f, wh = 0.012f;
                    for (float wy = top + 0.02f; wy < wl - 0.02f; wy += wh * 2.f) {
                        for (int col = 1; col < 8; col += 2) {
                            if (rng.uni() > layer.lit) continue;
                            const float wx = x + col * ww;
                            s.polygon({QPointF(wx, wy), QPointF(wx + ww, wy), QPointF(wx + ww, wy + wh),
                                       QPointF(wx, wy + wh)},
                                      qcol(layer.windows));
                        }
                    }
                }
                // Neighbours may overlap by 0.01 or stand 0.02 apart. The narrowest building is
                // 0.05 wide, so x still advances and the loop ends.
                x += bw + rng.range(-0.01f, 0.02f);
            }
        }
        // Birds on their way home.
        QPainter& p = s.p();
        p.setPen(QPen(qcol(hex(0x2a1236)), 0.004, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 7; ++i) {
            const float bx = A * 0.18f + rng.range(0.f, 0.35f), by = 0.18f + rng.range(0.f, 0.12f),
                        bs = rng.range(0.01f, 0.018f);
            p.drawLine(QPointF(bx - bs, by - bs * 0.4f), QPointF(bx, by));
            p.drawLine(QPointF(bx, by), QPointF(bx + bs, by - bs * 0.5f));
        }
    }
    Picture drawn = Picture::fromImage(img);
    // The filter writes to a copy, so that reflections are sampled from the untouched city and not
    // from water already painted.
    Picture out = drawn;
    out.filter([&](float u, float v, Col c) {
        if (v < wl) return c;
        // The river mirrors the city in broken horizontal strips.
        const float d = v - wl;
        // Strips grow with depth because the divisor does: the first is about 0.006 high, and the
        // bottom of the picture, d = 0.26, falls in strip 15. Every point of a strip shares one
        // sideways shift.
        const int strip = int(std::floor(d / (0.006f + d * 0.04f)));
        const float shift = (hashUnit(strip, 0, 98) - 0.5f) * 0.03f * (0.3f + d * 3.f);
        // Depth is mirrored about the waterline and stretched by 1.1, so the bottom edge shows the
        // city near v = 0.45. The extra pixel keeps the first row from sampling the water itself.
        Col r = drawn.sample(u + shift, std::max(0.f, wl - d * 1.1f - px));
        r = mix(r, hex(0x24143f), 0.35f + 0.3f * smoothstep(0.f, 0.26f, d));
        // Glints are cells a thirtieth of a unit wide, kept if their hash is above 0.8 and they
        // lie under the sun.
        const float glint =
            hashUnit(strip, int(std::floor(u * 30.f)), 99) > 0.8f && std::fabs(u - sunX) < sunR * 0.9f ? 1.f
                                                                                                       : 0.f;
        return mix(r, hex(0xffd27a), glint * 0.6f * (1.f - smoothstep(0.f, 0.2f, d)));
    });
    return out.toImage(false);
}

QImage warmFractal(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect();
    const std::complex<double> c(-0.7269, 0.1889);
    // The first and last stops are the same colour, so the wrap from 1 back to 0 made by fract
    // leaves no seam.
    const std::vector<Stop> palette{{0.f, hex(0x2a0606)},   {0.2f, hex(0x8c1c12)}, {0.4f, hex(0xe0621a)},
                                    {0.55f, hex(0xffb43c)}, {0.7f, hex(0xffe2a0)}, {0.85f, hex(0xf08a2a)},
                                    {1.f, hex(0x2a0606)}};
    const int ss = 3, maxIter = 600;
    const double view = 0.92, cx = 0.0, cy = 0.0;
    pic.shade([&](float u, float v) {
        Col sum;
        for (int sy = 0; sy < ss; ++sy) {
            for (int sx = 0; sx < ss; ++sx) {
                // Nine samples sit at -1/3, 0 and 1/3 of a pixel on each axis. Both offsets divide
                // by h because u and v share the picture height as their unit.
                const double du = u + (sx - (ss - 1) * 0.5) / (ss * double(h)),
                             dv = v + (sy - (ss - 1) * 0.5) / (ss * double(h));
                std::complex<double> z(cx + (du - A * 0.5) * 2.0 * view, cy + (dv - 0.5) * 2.0 * view);
                int n = 0;
                // Escape is tested at a modulus of 16, well beyond the set, because the smooth
                // count below is accurate only for large values.
                while (n < maxIter && std::norm(z) < 256.0) {
                    z = z * z + c;
                    ++n;
                }
                if (n == maxIter) {
                    sum = sum + hex(0x160303);
                    continue;
                }
                // Continuous escape count, so that the colours flow instead of stepping.
                const double mu = n + 1 - std::log2(std::log(std::abs(z)));
                // One more squaring doubles log|z|, which raises the log2 term by 1 and cancels
                // the extra step in n, so mu has no jumps. The logarithm then spreads the colour
                // cycles: mu = 12 gives about 3.15, hence t of about 0.15.
                const float t = fract(float(std::log(mu + 1.0) * 1.15 + 0.2));
                sum = sum + ramp(palette, t) * float(0.35 + 0.65 * std::min(1.0, mu / 12.0));
            }
        }
        return sum * (1.f / (ss * ss));
    });
    return pic.toImage();
}

namespace {

struct MosaicDesign {
    float aspect;
    // The tests run from the frame inwards and then from the centre outwards, and the first match
    // wins, so their order is part of the design. Each radius or border limit only needs its upper
    // bound.
    Col colour(float x, float y) const {
        const float cx = aspect * 0.5f, cy = 0.5f;
        const float dx = x - cx, dy = y - cy;
        const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        const float border = std::min(std::min(x, aspect - x), std::min(y, 1.f - y));
        if (border < 0.018f) return hex(0x7a2a1e);
        if (border < 0.1f) {
            // A running wave along each edge, turning at the corners.
            const float along = (std::min(x, aspect - x) < std::min(y, 1.f - y)) ? y : x;
            const float across = (border - 0.018f) / 0.082f;
            const float wave = 0.5f + 0.32f * std::sin(along * 40.f);
            return across < wave ? hex(0x1f3f6e) : hex(0xeee2c6);
        }
        if (border < 0.115f) return hex(0x7a2a1e);
        if (r < 0.07f) return hex(0xf2c03a);
        if (r < 0.09f) return hex(0xc0502a);
        // The petal edge swings between radius 0.12 and 0.22. The absolute cosine peaks twelve
        // times per turn, and its sign alternates the two petal colours.
        const float petal = 0.12f + 0.1f * std::pow(std::fabs(std::cos(a * 6.f)), 1.5f);
        if (r < petal) return std::cos(a * 6.f) > 0 ? hex(0xe8842a) : hex(0xf2c03a);
        if (r < 0.26f) return hex(0x1f3f6e);
        if (r < 0.285f) return hex(0xf2c03a);
        if (r < 0.33f)
            return (int(std::floor((a + 3.14159f) / 6.2832f * 36.f)) % 2) ? hex(0x1b1b22) : hex(0xeee2c6);
        if (r < 0.35f) return hex(0xc0502a);
        // The field, with a quarter fan in each corner of the panel.
        const float fx = std::min(x - 0.115f, aspect - 0.115f - x), fy = std::min(y - 0.115f, 0.885f - y);
        // fx and fy measure from the nearest panel corner, so one formula serves all four fans,
        // each made of four bands 0.04 wide.
        const float corner = std::sqrt(fx * fx + fy * fy);
        if (fx > 0 && fy > 0 && corner < 0.16f)
            return int(corner / 0.04f) % 2 ? hex(0xc0502a) : hex(0xe8842a);
        return hex(0xeedcb4);
    }
};

}  // namespace

QImage mosaic(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const MosaicDesign design{A};
    // The joint never gets thinner than 1.2 pixels, so it still shows in small renderings.
    const float cell = 0.0165f, grout = std::max(0.0012f, px * 1.2f);
    // The rosette radius equals the outermost ring in MosaicDesign::colour; change both together,
    // or the ring-laid tiles will not match the medallion.
    const float cx = A * 0.5f, cy = 0.5f, rosette = 0.35f;
    pic.shade([&](float u, float v) {
        const float dx = u - cx, dy = v - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        float edge;
        Col tile;
        uint32_t id;
        if (r < rosette) {
            // Tiles laid in rings around the centre, as a setter would lay them.
            const int ring = int(r / cell);
            const float a = std::atan2(dy, dx) + 3.14159265f;
            // This count makes tiles about as wide as they are deep at mid-ring: ring 1 gets 9 and
            // ring 10 gets 66.
            const int count = std::max(1, int(std::lround(6.2832f * (ring + 0.5f))));
            const float step = 6.2832f / count, offset = hashUnit(ring, 0, 801) * step;
            const float aa = std::fmod(a + offset, 6.2832f);
            // Rounding can push aa / step up to count, hence the clamp.
            const int k = std::min(int(aa / step), count - 1);
            // The offset and the half turn added above are taken off again, which brings the tile
            // centre back to the angles of the design.
            const float rc = (ring + 0.5f) * cell, ac = (k + 0.5f) * step - offset - 3.14159265f;
            tile = design.colour(cx + rc * std::cos(ac), cy + rc * std::sin(ac));
            const float radial = std::min(r - ring * cell, (ring + 1) * cell - r);
            const float angular = std::min(aa - k * step, (k + 1) * step - aa) * r;
            edge = ring == 0 ? radial : std::min(radial, angular);
            id = hash2(ring, k, 802);
        } else {
            // Elsewhere a jittered grid; each point belongs to the nearest tile centre.
            const int gx = int(std::floor(u / cell)), gy = int(std::floor(v / cell));
            float best = 1e9f, second = 1e9f;
            float bx = 0, by = 0, sxb = 0, syb = 0;
            int bi = 0, bj = 0;
            for (int j = gy - 1; j <= gy + 1; ++j) {
                for (int i = gx - 1; i <= gx + 1; ++i) {
                    // Centres stay within 0.2 to 0.8 of their cell, so two of them are at least
                    // 0.4 cells apart and the division by el below never meets zero.
                    const float sx = (i + 0.2f + 0.6f * hashUnit(i, j, 803)) * cell,
                                sy = (j + 0.2f + 0.6f * hashUnit(i, j, 804)) * cell;
                    const float d = (u - sx) * (u - sx) + (v - sy) * (v - sy);
                    if (d < best) {
                        second = best;
                        sxb = bx;
                        syb = by;
                        best = d;
                        bx = sx;
                        by = sy;
                        bi = i;
                        bj = j;
                    } else if (d < second) {
                        second = d;
                        sxb = sx;
                        syb = sy;
                    }
                }
            }
            // Distance to the boundary between the two nearest centres.
            const float ex = sxb - bx, ey = syb - by, el = std::sqrt(ex * ex + ey * ey);
            // This projects the point, measured from the midpoint, onto the direction towards its
            // own centre: 0 on the joint and positive inside. With centres at 0 and 0.02, a point
            // at 0.004 is 0.006 from the joint.
            edge = ((u - (bx + sxb) * 0.5f) * -ex + (v - (by + syb) * 0.5f) * -ey) / el;
            tile = design.colour(bx, by);
            id = hash2(bi, bj, 805);
        }
        // One byte of the tile's hash gives -0.5 to 0.5, so tiles are scaled by 0.86 to 1.
        const float jitter = ((id >> 8) & 255) / 255.f - 0.5f;
        tile = tile * (0.93f + 0.14f * jitter);
        // Stone is never flat: a little texture and a rounded edge that catches light from the upper left.
        tile = tile * (0.97f + 0.05f * fbm(u * 300.f, v * 300.f, 2, 806));
        tile = tile * (1.f - 0.22f * smoothstep(grout * 3.f, grout, edge));
        const Col groutCol = hex(0x8c8474) * (0.9f + 0.1f * fbm(u * 200.f, v * 200.f, 2, 807));
        // Each tile gives up half the joint width, so two neighbours together leave one full
        // joint.
        Col c = mix(groutCol, tile, smoothstep(grout * 0.5f, grout * 0.5f + px, edge));
        const float light = 1.05f - 0.12f * ((u / A) + v);
        return c * light;
    });
    return pic.toImage(false);
}

}  // namespace samples
