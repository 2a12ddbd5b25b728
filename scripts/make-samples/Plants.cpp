// Pictures full of plants: an autumn avenue, a flower meadow, sunlit leaves and a snowy forest. A shaded
// background first, then the plants drawn one by one from far to near.
#include "Canvas.h"
#include "Scenes.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace samples {

namespace {

Col vignette(float u, float v, float aspect, Col c, float strength) {
    const float dx = (u - aspect * 0.5f) / aspect, dy = v - 0.5f;
    return c * (1.f - strength * (dx * dx + dy * dy) * 2.f);
}

// Adds a blurred copy of the bright parts, the glow a lens gives to light against dark.
void bloom(Picture& pic, float radius, float strength) {
    // The glow is built in a copy, since pic must stay sharp until the blurred light is added to
    // it.
    Picture glow = pic;
    // Pixels with a luma up to 0.55 turn black and add nothing. The share rises smoothly to full
    // at 1, and is one half at 0.775.
    glow.filter([](float, float, Col c) { return c * smoothstep(0.55f, 1.f, luma(c)); });
    glow.blur(radius);
    // A row writes only its own pixels and reads the finished glow, so rows can run in parallel in
    // any order.
    parallelRows(pic.height(), [&](int y) {
        for (int x = 0; x < pic.width(); ++x) pic.at(x, y) = pic.at(x, y) + glow.at(x, y) * strength;
    });
}

}  // namespace

// The ground is shaded and the trees are placed with the same perspective, a sideways position
// divided by distance around the vanishing point (cx, hz). That is why the path and the rows of
// trunks converge together. Sunlight, vignette and bloom are applied to the painted result.
QImage autumnAvenue(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const float hz = 0.56f, cx = A * 0.5f;
    const Col fogCol = hex(0xf1dcc0);
    pic.shade([&](float u, float v) {
        Col c = mix(hex(0xbcd3e2), hex(0xf4e2c2), smoothstep(0.f, hz, v));
        const float woods = 0.44f + 0.035f * fbm(u * 7.f, 0.f, 4, 401);
        if (v > woods && v < hz) {
            const Col leaf = mix(hex(0xd08a50), hex(0xb86a3a), 0.5f + 0.5f * fbm(u * 30.f, v * 30.f, 3, 402));
            c = mix(c, mix(leaf, fogCol, 0.55f), smoothstep(woods, woods + px * 1.5f, v));
        }
        if (v >= hz) {
            // The small offset keeps the divisions below finite on the horizon. X and Z are ground
            // coordinates, so noise read from them shrinks with distance.
            const float d = v - hz + 0.002f;
            const float X = (u - cx) / d, Z = 1.f / d;
            const float litter = fbm(X * 0.6f, Z * 0.6f, 5, 403);
            Col ground = ramp(
                {{0.f, hex(0x7a3a1a)}, {0.45f, hex(0xc0602a)}, {0.7f, hex(0xe2943c)}, {1.f, hex(0xf0c060)}},
                0.5f + 0.6f * litter);
            // The path is a strip of constant width on the ground, full up to 0.82 from the middle
            // and gone at 0.93. The trees stand at 1.4 to 1.75 in the same measure, well clear of
            // it.
            const float onPath = smoothstep(0.93f, 0.82f, std::fabs(X));
            Col path = hex(0xa0703e) * (0.9f + 0.15f * fbm(X * 3.f, Z * 3.f, 3, 406));
            path = mix(path, ground, smoothstep(-0.1f, 0.5f, fbm(X * 1.4f, Z * 1.4f, 4, 404)) * 0.9f);
            ground = mix(ground, path, onPath);
            ground = ground * (0.8f + 0.25f * smoothstep(0.f, 0.4f, d));
            // The ground fades into fog towards the horizon, and the old colour is kept at the
            // horizon row itself to soften the edge. The reversed smoothstep gives 1 there and 0 a
            // pixel and a half lower.
            c = mix(mix(ground, fogCol, std::exp(-d * 14.f) * 0.8f), c, smoothstep(hz + px * 1.5f, hz, v));
        }
        return c;
    });
    QImage img = pic.toImage(false);
    {
        Sketch s(img);
        QPainter& p = s.p();
        Rng rng(41);
        const std::vector<Col> palette{hex(0xe0731e), hex(0xc8402a), hex(0xf2b233),
                                       hex(0xd9922a), hex(0xa8331f), hex(0xf5cf5a)};
        // Tree pairs on both sides of the path, every step a little further away.
        std::vector<float> depths;
        // Distances grow by a constant factor, so nine pairs from 1.15 to about 15.1 are enough to
        // fill the avenue. The list is then reversed, because near trees must be painted over far
        // ones.
        for (float z = 1.15f; z < 16.f; z *= 1.38f) depths.push_back(z);
        std::reverse(depths.begin(), depths.end());
        for (float z : depths) {
            for (int side = -1; side <= 1; side += 2) {
                // Size of one ground unit at this distance. The foot stands at hz + scale, so a
                // tree at z = 1 would touch the bottom edge; the nearest, at 1.15, stands at about
                // 0.94.
                const float scale = 0.44f / z;
                const float X = side * (1.55f + rng.range(-0.15f, 0.2f));
                const float tx = cx + X * scale, ty = hz + scale;
                const float H = 3.3f * scale * rng.range(0.9f, 1.1f);
                // Share of fog, from 0.12 for the nearest pair to 0.81 for the farthest. tone
                // applies it to trunk, branches and leaves alike, so a tree fades as a whole.
                const float fog = 1.f - std::exp(-z * 0.11f);
                auto tone = [&](Col c) { return mix(c, fogCol, fog); };
                s.ellipse(tx + 0.3f * scale * side * -1.f, ty, 0.5f * scale, 0.06f * scale,
                          qcol(hex(0x4a2a14), 0.35f * (1 - fog)));
                const float tw = 0.07f * scale;
                s.polygon({QPointF(tx - tw * 1.4f, ty), QPointF(tx + tw * 1.4f, ty),
                           QPointF(tx + tw * 0.7f, ty - H * 0.55f), QPointF(tx - tw * 0.7f, ty - H * 0.55f)},
                          qcol(tone(hex(0x3a2416))));
                // A lighter strip on the left part of the trunk, painted over the dark one, makes
                // it look round.
                s.polygon({QPointF(tx - tw * 1.4f, ty), QPointF(tx - tw * 0.3f, ty),
                           QPointF(tx - tw * 0.1f, ty - H * 0.55f), QPointF(tx - tw * 0.7f, ty - H * 0.55f)},
                          qcol(tone(hex(0x5e3e26))));
                p.setBrush(Qt::NoBrush);
                for (int b = 0; b < 5; ++b) {
                    const float by = ty - H * rng.range(0.35f, 0.55f), dir = rng.range(-1.f, 1.f);
                    p.setPen(QPen(qcol(tone(hex(0x3b2a20))), tw * 0.6f, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(QPointF(tx, by),
                               QPointF(tx + dir * H * 0.3f, by - H * rng.range(0.15f, 0.3f)));
                }
                // The branches needed a pen; without switching it off again, the leaves would get
                // outlines.
                p.setPen(Qt::NoPen);
                const float crx = H * 0.42f, cry = H * 0.38f, ccy = ty - H * 0.72f;
                // Big trees need more leaves to look dense: about 13,500 for the nearest and 2,900
                // for the farthest.
                const int leaves = 2000 + int(30000.f * scale);
                for (int i = 0; i < leaves; ++i) {
                    // The square root spreads the leaves evenly over the disc. A plain random
                    // radius would crowd them in the middle.
                    const float a = rng.range(0.f, 6.2832f), r = std::sqrt(rng.uni());
                    const float lx = std::cos(a) * r, ly = std::sin(a) * r;
                    const float light = clamp01(0.55f - 0.35f * lx - 0.45f * ly + rng.range(-0.2f, 0.2f));
                    const Col c = palette[size_t(rng.below(int(palette.size())))] * (0.55f + 0.6f * light);
                    const float lr = H * rng.range(0.006f, 0.014f);
                    // Clumps of foliage rather than an even ball.
                    const float clump = 0.85f + 0.3f * fbm(lx * 3.f + z, ly * 3.f, 2, 405);
                    // Saving and restoring for each leaf keeps its shift and rotation from adding
                    // to the next one's.
                    p.save();
                    // lx and ly lie within a unit circle and are stretched to the crown's radii
                    // here. The noise moves a leaf inwards or outwards, and since it also depends
                    // on z, crowns at different distances get different shapes.
                    p.translate(tx + lx * crx * clump, ccy + ly * cry * clump);
                    p.rotate(rng.range(0.f, 180.f));
                    s.ellipse(0, 0, lr, lr * 0.55f, qcol(tone(c), 0.92f));
                    p.restore();
                }
            }
        }
        // A few leaves still falling.
        for (int i = 0; i < 45; ++i) {
            // These come after the trees and take no fog, so they appear close to the viewer.
            const float lx = rng.range(0.f, A), ly = rng.range(0.1f, 0.95f), lr = rng.range(0.003f, 0.008f);
            p.save();
            p.translate(lx, ly);
            p.rotate(rng.range(0.f, 180.f));
            s.ellipse(0, 0, lr, lr * 0.5f, qcol(palette[size_t(rng.below(int(palette.size())))], 0.9f));
            p.restore();
        }
    }
    Picture out = Picture::fromImage(img);
    // Low sun from the upper right, through the canopy.
    out.filter([&](float u, float v, Col c) {
        const float dx = u - A * 0.82f, dy = v - 0.1f;
        const float glow = std::exp(-(dx * dx + dy * dy) / 0.08f);
        // The sine peaks 18 times around the sun, and the sixth power narrows the peaks into rays
        // that fade out by v = 0.8. The count has to be a whole number, or a seam would show where
        // atan2 jumps from pi to -pi.
        const float ray =
            std::pow(0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 18.f + 1.f), 6.f) * smoothstep(0.8f, 0.f, v);
        c = c + hex(0xffe0a0) * (0.3f * glow + 0.05f * ray);
        return vignette(u, v, A, c, 0.35f);
    });
    // Bloom runs last, so the sunlight just added glows as well. Its radius follows the picture's
    // width.
    bloom(out, w / 200.f, 0.35f);
    return out.toImage();
}

// Sky, hills and field are shaded, then flowers are scattered over the ground, sorted and painted
// from far to near. Grass blades go on top, and finally the lowest rows are mixed with a blurred
// copy.
QImage flowerMeadow(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const float hz = 0.5f, cx = A * 0.5f;
    pic.shade([&](float u, float v) {
        Col c = mix(hex(0x5a97d6), hex(0xcfe3f2), smoothstep(0.f, hz, v));
        const float n = fbm(u * 2.f, v * 5.f, 6, 501) + 0.45f - v * 1.2f;
        // Compares the cloud noise with a sample slightly up and to the left, which lights one
        // side of the clouds. The octaves and seed have to stay the same as for n.
        const float lit = fbm(u * 2.f - 0.04f, v * 5.f - 0.08f, 6, 501) - fbm(u * 2.f, v * 5.f, 6, 501);
        c = mix(c, mix(hex(0xb8c6da), hex(0xffffff), clamp01(0.6f + lit * 3.f)),
                smoothstep(0.05f, 0.4f, n) * 0.95f);
        const float hill = 0.44f + 0.03f * std::sin(u * 3.f + 1.f) + 0.015f * fbm(u * 4.f, 1.f, 3, 502);
        if (v > hill)
            c = mix(c, mix(hex(0x7f9fb0), hex(0xa9c2c8), 0.3f), smoothstep(hill, hill + px * 1.5f, v));
        // Top of a distant row of trees, 0.004 to 0.022 above the horizon if fbm stays within
        // -1..1. The field starts at hz and covers its foot.
        const float trees = hz - 0.004f - 0.018f * (0.5f + 0.5f * fbm(u * 25.f, 2.f, 4, 503));
        if (v > trees)
            c = mix(c, hex(0x3d5e3a) * (0.9f + 0.2f * fbm(u * 60.f, v * 60.f, 2, 504)),
                    smoothstep(trees, trees + px * 1.5f, v));
        if (v >= hz) {
            const float d = v - hz + 0.002f;
            const float X = (u - cx) / d, Z = 1.f / d;
            const float patch = fbm(X * 0.15f, Z * 0.3f, 4, 505);
            Col field = mix(hex(0x5c8f2c), hex(0x8fb840), 0.5f + 0.5f * patch);
            field = field * (0.9f + 0.15f * fbm(X * 2.f, Z * 4.f, 3, 506));
            field = mix(field, hex(0xa9c2c8), std::exp(-d * 18.f) * 0.5f);
            c = mix(c, field, smoothstep(hz, hz + px * 1.5f, v));
        }
        return c;
    });
    QImage img = pic.toImage(false);
    {
        Sketch s(img);
        QPainter& p = s.p();
        Rng rng(53);
        // z is the distance and x the sideways position on the ground, both turned into picture
        // coordinates when the flower is drawn. kind runs from 0 to 3.
        struct Flower {
            float z, x;
            int kind;
        };
        std::vector<Flower> flowers;
        for (int i = 0; i < 16000; ++i) {
            // The row of a flower depends on 1 / z, so making that value uniform spreads the rows
            // evenly. z runs from 0.9 in front to 45 far away; a uniform z would crowd the flowers
            // at the horizon.
            const float z = 0.9f / (0.02f + rng.uni() * 0.98f);  // evenly spread over the picture rows
            // Undoes the perspective: at any distance the range covers the picture's width plus
            // 0.1 on both sides.
            const float span = (cx + 0.1f) * z / 0.5f;
            // Poppies gather in drifts, the other flowers are scattered.
            const float x = rng.range(-span, span);
            const float drift = fbm(x * 0.3f, z * 0.3f, 3, 507);
            int kind = rng.below(10);
            // Drops a little over half of the flowers where the noise is low, which leaves open
            // patches of grass between the drifts.
            if (drift < 0.05f && rng.uni() < 0.55f) continue;
            // Inside a drift, six in ten are poppies, three daisies and one a cornflower.
            // Elsewhere daisies lead with four in ten, and the other three kinds share the rest
            // equally.
            kind = drift > 0.3f ? (kind < 6   ? 0
                                   : kind < 9 ? 1
                                              : 2)
                                : (kind < 2   ? 0
                                   : kind < 6 ? 1
                                   : kind < 8 ? 2
                                              : 3);
            flowers.push_back({z, x, kind});
        }
        // Larger z first, so near flowers cover far ones.
        std::sort(flowers.begin(), flowers.end(), [](const Flower& a, const Flower& b) { return a.z > b.z; });
        for (const Flower& f : flowers) {
            const float scale = 0.5f / f.z;
            const float fx = cx + f.x * scale, fy = hz + scale;
            // The margins keep flowers whose centre is just outside but whose petals or stalk may
            // still reach into view.
            if (fx < -0.05f || fx > A + 0.05f || fy > 1.08f) continue;
            const float r = 0.045f * scale * rng.range(0.8f, 1.2f);
            const float fog = std::exp(-scale * 14.f) * 0.5f;
            auto tone = [&](Col c) { return qcol(mix(c, hex(0xb9ccc8), fog)); };
            // A stalk is drawn only when the flower is big enough for it to show, and its pen
            // never gets thinner than 0.6 of a pixel. The pen is then switched off so that the
            // petals have no outline.
            if (r > px * 1.5f) {
                p.setPen(QPen(tone(hex(0x3f6e22)), std::max(0.25f * r, px * 0.6f)));
                p.drawLine(QPointF(fx, fy), QPointF(fx + r * rng.range(-0.5f, 0.5f), fy + r * 5.f));
                p.setPen(Qt::NoPen);
            }
            switch (f.kind) {
                case 0: {  // poppy
                    const Col red = hex(0xd8262a) * rng.range(0.85f, 1.1f);
                    // Petals a quarter turn apart. Their offsets and radii are smaller vertically
                    // than sideways, so the blossom looks tilted, as when seen across a field. The
                    // other kinds are flattened in the same way.
                    for (int k = 0; k < 4; ++k) {
                        const float a = k * 1.5708f + 0.4f;
                        s.ellipse(fx + std::cos(a) * r * 0.45f, fy + std::sin(a) * r * 0.3f, r * 0.62f,
                                  r * 0.5f, tone(red));
                    }
                    s.ellipse(fx - r * 0.15f, fy - r * 0.15f, r * 0.4f, r * 0.3f, tone(hex(0xf05a48)));
                    if (r > px * 2.f) s.ellipse(fx, fy, r * 0.22f, r * 0.18f, tone(hex(0x2a1418)));
                    break;
                }
                case 1: {  // daisy
                    // Twelve petals, a twelfth of a turn apart, are worth drawing only above 2.5
                    // pixels of radius. Smaller daisies get a single pale oval, which looks the
                    // same and costs less.
                    if (r > px * 2.5f) {
                        for (int k = 0; k < 12; ++k) {
                            const float a = k * 0.5236f;
                            s.ellipse(fx + std::cos(a) * r * 0.6f, fy + std::sin(a) * r * 0.42f, r * 0.28f,
                                      r * 0.2f, tone(hex(0xf7f7f2)));
                        }
                    } else {
                        s.ellipse(fx, fy, r * 0.8f, r * 0.6f, tone(hex(0xf4f4ee)));
                    }
                    s.ellipse(fx, fy, r * 0.25f, r * 0.2f, tone(hex(0xf2c21c)));
                    break;
                }
                case 2:  // cornflower
                    for (int k = 0; k < 6; ++k) {
                        const float a = k * 1.0472f;
                        s.ellipse(fx + std::cos(a) * r * 0.35f, fy + std::sin(a) * r * 0.25f, r * 0.3f,
                                  r * 0.25f, tone(hex(0x4166d6)));
                    }
                    s.ellipse(fx, fy, r * 0.2f, r * 0.16f, tone(hex(0x27338a)));
                    break;
                default:  // buttercup
                    s.ellipse(fx, fy, r * 0.5f, r * 0.4f, tone(hex(0xf6d22c)));
                    break;
            }
        }
        // Grass blades in front, where single stalks can be seen.
        for (int i = 0; i < 2600; ++i) {
            const float gx = rng.range(0.f, A), gy = rng.range(0.78f, 1.05f);
            // Length and pen width both grow with the distance below row 0.7, so blades shrink
            // with depth. At gy = 1.05 they are 0.05 to 0.12 long, at 0.78 just 0.012 to 0.028.
            const float len = (gy - 0.7f) * rng.range(0.15f, 0.35f);
            const Col g = mix(hex(0x3d6e1e), hex(0x9cc24a), rng.uni());
            QPainterPath blade;
            blade.moveTo(gx, gy);
            blade.quadTo(gx + rng.range(-0.01f, 0.01f), gy - len * 0.6f, gx + rng.range(-0.03f, 0.03f),
                         gy - len);
            p.setPen(QPen(qcol(g, 0.9f), (gy - 0.7f) * 0.012f, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(blade);
        }
    }
    Picture out = Picture::fromImage(img);
    // A little depth of field: the nearest flowers are out of focus.
    Picture soft = out;
    // Blurring a second copy leaves out sharp, so the two can be mixed in any proportion.
    soft.blur(h / 220.f);
    parallelRows(h, [&](int y) {
        // Share of the blurred copy for this row, measured at the pixel's centre: none above 0.86,
        // rising to nearly all at the bottom edge.
        const float v = (y + 0.5f) / h, k = smoothstep(0.86f, 1.f, v);
        for (int x = 0; x < w; ++x) out.at(x, y) = mix(out.at(x, y), soft.at(x, y), k);
    });
    out.filter([&](float u, float v, Col c) { return vignette(u, v, A, c, 0.25f); });
    return out.toImage();
}

// Blurred spots of light form the background, and a twig with seven leaves is painted sharply over
// it. Each leaf is built in its own coordinates, with the origin at its base and x running towards
// its tip.
QImage leavesInSunlight(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect();
    // x, y and r are in picture units, k is the strength of the light, and c its tint.
    struct Disc {
        float x, y, r, k;
        Col c;
    };
    std::vector<Disc> discs;
    Rng rng(67);
    const Col tints[] = {hex(0xf6e7a0), hex(0xcfe58a), hex(0x9fd06a), hex(0xfff6dc), hex(0x7fbf5a)};
    for (int i = 0; i < 90; ++i) {
        const float x = rng.range(-0.05f, A + 0.05f), y = rng.range(-0.05f, 1.05f);
        // More and brighter light towards the sunny upper right.
        const float sunny = clamp01(0.3f + 0.6f * (x / A) - 0.4f * y);
        // The chance of staying is 0.25 plus sunny: certain in the upper right corner, where sunny
        // is 0.9, but one in four in the lower left, where it is clamped to 0.
        if (rng.uni() > 0.25f + sunny) continue;
        // Values inside braces are evaluated from left to right, so the random draws keep a fixed
        // order.
        discs.push_back(
            {x, y, rng.range(0.02f, 0.085f), rng.range(0.08f, 0.32f) * (0.4f + sunny), tints[rng.below(5)]});
    }
    pic.shade([&](float u, float v) {
        const float t = clamp01(0.55f * (u / A) + 0.45f * (1.f - v));
        Col c = ramp(
            {{0.f, hex(0x10240f)}, {0.5f, hex(0x2f5a22)}, {0.8f, hex(0x7a9a3a)}, {1.f, hex(0xc8c670)}}, t);
        c = c * (0.85f + 0.3f * (0.5f + 0.5f * fbm(u * 2.5f, v * 2.5f, 3, 601)));
        for (const Disc& d : discs) {
            const float dist = std::sqrt((u - d.x) * (u - d.x) + (v - d.y) * (v - d.y)) / d.r;
            // Beyond 1.1 radii the body is gone and the rim is down to a few millionths, so
            // skipping leaves no visible edge.
            if (dist > 1.1f) continue;
            const float body = smoothstep(1.f, 0.93f, dist);
            // A bright ring just inside the border, like that of an out-of-focus highlight in a
            // photograph. The light is added rather than mixed, so overlapping discs grow
            // brighter.
            const float rim = std::exp(-std::pow((dist - 0.92f) / 0.05f, 2.f)) * 0.5f;
            c = c + d.c * d.k * (body * 0.75f + rim);
        }
        return c;
    });
    // Blurred before anything is painted, so the softness stays in the background.
    pic.blur(h / 600.f);
    QImage img = pic.toImage(false);
    {
        Sketch s(img);
        QPainter& p = s.p();
        // The twig enters from the left edge and bends down to the right.
        QPainterPath twig;
        twig.moveTo(-0.02, 0.3);
        twig.cubicTo(0.35, 0.28, 0.7, 0.42, 1.05, 0.62);
        auto onTwig = [&](float t) { return twig.pointAtPercent(t); };
        // QPainterPath measures angles counter-clockwise while QPainter::rotate turns clockwise,
        // hence the minus sign.
        auto twigAngle = [&](float t) { return -twig.angleAtPercent(t); };
        // A pen has one width for a whole stroke, so the taper is made of 14 short strokes, from
        // 0.014 down to about 0.005. Round caps hide the joints.
        for (int i = 0; i < 14; ++i) {
            const float t0 = i / 14.f, t1 = (i + 1) / 14.f;
            p.setPen(QPen(qcol(mix(hex(0x5a3a22), hex(0x8a6040), 0.3f)), 0.014f * (1.f - t0 * 0.7f),
                          Qt::SolidLine, Qt::RoundCap));
            p.drawLine(onTwig(t0), onTwig(t1));
        }
        p.setPen(Qt::NoPen);
        // t is the place along the twig from 0 to 1, and angle is in degrees relative to the
        // twig's direction there. Positive angles point the leaf downwards, negative ones upwards.
        struct Leaf {
            float t, angle, length;
        };
        const Leaf leaves[] = {{0.18f, -52.f, 0.3f}, {0.3f, 58.f, 0.34f},  {0.45f, -40.f, 0.36f},
                               {0.6f, 62.f, 0.32f},  {0.74f, -35.f, 0.3f}, {0.9f, 40.f, 0.25f},
                               {0.99f, 8.f, 0.2f}};
        for (const Leaf& leaf : leaves) {
            const QPointF base = onTwig(leaf.t);
            const float L = leaf.length, W = L * 0.27f;
            p.save();
            p.translate(base);
            p.rotate(twigAngle(leaf.t) + leaf.angle);
            // A short stalk, then the blade with a slightly wavy, toothed edge.
            p.setPen(QPen(qcol(hex(0x6a7a2a)), 0.006, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, 0), QPointF(0.03, 0));
            p.setPen(Qt::NoPen);
            p.translate(0.03, 0);
            QPainterPath blade;
            const int n = 40;
            std::vector<QPointF> edge;
            for (int k = 0; k <= n; ++k) {
                const float x = float(k) / n;
                // Half the width at x: zero at the base, widest near x = 0.42, and practically
                // zero at the tip. The constant is slightly below pi, which keeps the sine from
                // turning negative at x = 1, where the power of 0.9 would give NaN.
                const float half =
                    W * std::pow(std::sin(3.14159f * std::pow(x, 0.8f)), 0.9f) * (1.f - 0.15f * x);
                // Every second point is pushed out by 6 percent, which makes the teeth.
                const float tooth = (k % 2 ? 0.06f : 0.f) * half;
                edge.emplace_back(x * L, -(half + tooth));
            }
            blade.moveTo(0, 0);
            for (const QPointF& e : edge) blade.lineTo(e);
            // Returns along the mirrored edge from tip to base, so the outline closes without
            // crossing itself.
            for (int k = n; k >= 0; --k) blade.lineTo(edge[size_t(k)].x(), -edge[size_t(k)].y());
            blade.closeSubpath();
            QRadialGradient fill(QPointF(L * 0.4, -W * 0.15), L * 0.6);
            fill.setColorAt(0, qcol(hex(0xd6ec6a)));
            fill.setColorAt(0.6, qcol(hex(0x96c43a)));
            fill.setColorAt(1, qcol(hex(0x4f8a22)));
            p.setBrush(fill);
            p.setPen(QPen(qcol(hex(0x3f6e1a), 0.8f), 0.0025));
            p.drawPath(blade);
            // The veins are open curves; with the gradient brush still set, drawPath would fill
            // them.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(qcol(hex(0xeef8a0), 0.75f), 0.004, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, 0), QPointF(L * 0.97, 0));
            p.setPen(QPen(qcol(hex(0xe6f49a), 0.45f), 0.0022, Qt::SolidLine, Qt::RoundCap));
            // Eight pairs of side veins, from 0.185 to 0.92 of the length. They use nearly the
            // same width curve as the blade, so they shorten towards both ends with it.
            for (int k = 1; k <= 8; ++k) {
                const float x = L * (0.08f + 0.105f * k);
                const float half = W * std::sin(3.14159f * std::pow(x / L, 0.8f));
                for (int sgn = -1; sgn <= 1; sgn += 2) {
                    QPainterPath vein;
                    vein.moveTo(x - L * 0.04f, 0);
                    vein.quadTo(x + L * 0.02f, sgn * half * 0.5f, x + L * 0.07f, sgn * half * 0.88f);
                    p.drawPath(vein);
                }
            }
            p.setPen(Qt::NoPen);
            // Matches just the leaf at t = 0.45; moving that leaf along the twig may lose the
            // drop.
            if (leaf.t > 0.4f && leaf.t < 0.5f) {
                // A drop of dew near the tip.
                const QPointF d(L * 0.7, W * 0.25);
                // The gradient's centre is shifted up and left of the drop, which places the
                // highlight there. The colours are partly transparent, so the leaf shows through.
                QRadialGradient drop(d + QPointF(-0.004, -0.004), 0.014);
                drop.setColorAt(0, QColor(255, 255, 240, 230));
                drop.setColorAt(0.4, QColor(200, 230, 140, 120));
                drop.setColorAt(1, QColor(60, 110, 30, 160));
                p.setBrush(drop);
                p.drawEllipse(d, 0.012, 0.011);
            }
            p.restore();
        }
    }
    Picture out = Picture::fromImage(img);
    out.filter([&](float u, float v, Col c) { return vignette(u, v, A, c, 0.4f); });
    bloom(out, w / 150.f, 0.25f);
    return out.toImage();
}

// The sky and the snowy ground are shaded first, then seven rows of firs are painted from the
// horizon forwards. One value, near, sets the position, size, fog and number of the trees in a
// row.
QImage snowyForest(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const float hz = 0.55f, sunX = A * 0.3f, sunY = 0.32f;
    const Col mist = hex(0xdfe6ee);
    pic.shade([&](float u, float v) {
        const float d = std::sqrt((u - sunX) * (u - sunX) + (v - sunY) * (v - sunY));
        Col c = mix(hex(0xaebfd2), hex(0xeaeef3), smoothstep(0.f, hz, v));
        c = c + hex(0xfff0dc) * 0.3f * std::exp(-d * d / 0.01f);
        if (v > hz) {
            const float g = v - hz + 0.002f;
            const float X = (u - A * 0.5f) / g, Z = 1.f / g;
            const float drift = fbm(X * 0.12f, Z * 0.25f, 4, 701);
            Col snow = mix(hex(0xf5f8fb), hex(0xbccbe0), smoothstep(-0.1f, 0.6f, drift) * 0.8f);
            snow = snow * (0.97f + 0.04f * fbm(X * 3.f, Z * 6.f, 2, 702));
            c = mix(c, mix(snow, mist, std::exp(-g * 12.f) * 0.6f), smoothstep(hz, hz + px * 1.5f, v));
        }
        return c;
    });
    QImage img = pic.toImage(false);
    {
        Sketch s(img);
        Rng rng(71);
        const int layers = 7;
        for (int k = 0; k < layers; ++k) {
            const float near = float(k) / (layers - 1);
            // Squaring near bunches the far rows just below the horizon: the first stands at
            // 0.555, the middle one at 0.66 and the last at 0.975. The height below uses the same
            // square, so size and position stay in step.
            const float ground = hz + 0.005f + 0.42f * near * near;
            const float H = 0.09f + 0.45f * near * near;
            const float fog = 0.78f * std::pow(1.f - near, 1.3f);
            // Far rows are dense and near ones sparse, from 34 trees down to 8, because a near
            // tree covers much more of the picture.
            const int count = int(34 - 26 * near);
            for (int i = 0; i < count; ++i) {
                const float tx = rng.range(-0.05f, A + 0.05f);
                // Leave a clearing in the middle of the near layers.
                if (k >= 4 && std::fabs(tx - A * 0.52f) < 0.25f) continue;
                const float ty = ground + rng.range(-0.01f, 0.02f) * (0.5f + near);
                const float th = H * rng.range(0.75f, 1.2f);
                const QColor dark = qcol(mix(hex(0x1b3a30), mist, fog));
                // Snow takes just 0.6 of the fog, so it still stands out from the needles on
                // distant trees.
                const QColor snow = qcol(mix(hex(0xf6f9fc), mist, fog * 0.6f));
                const QColor snowShade = qcol(mix(hex(0xc9d6e6), mist, fog * 0.6f));
                s.ellipse(tx + th * 0.12f, ty + th * 0.01f, th * 0.28f, th * 0.03f,
                          qcol(hex(0x8ea4c4), 0.35f * (1.f - fog)));
                s.polygon(
                    {QPointF(tx - th * 0.02f, ty), QPointF(tx + th * 0.02f, ty),
                     QPointF(tx + th * 0.015f, ty - th * 0.2f), QPointF(tx - th * 0.015f, ty - th * 0.2f)},
                    qcol(mix(hex(0x3a2a22), mist, fog)));
                const int tiers = 6;
                for (int t = 0; t < tiers; ++t) {
                    const float f = float(t) / tiers;
                    // Tiers are painted from the bottom up. Their feet lie about 0.127 of the
                    // tree's height apart while the tiers are 0.19 to 0.28 tall, so each overlaps
                    // the one below and no trunk shows between them.
                    const float yb = ty - th * (0.1f + 0.8f * f * 0.95f);
                    const float wdt = th * 0.3f * (1.f - f * 0.82f) * rng.range(0.9f, 1.1f);
                    const float tierH = th * 0.28f * (1.f - f * 0.4f);
                    const QPointF apex(tx, yb - tierH);
                    s.polygon(
                        {QPointF(tx - wdt, yb + tierH * 0.08f), QPointF(tx - wdt * 0.4f, yb - tierH * 0.05f),
                         QPointF(tx, yb + tierH * 0.05f), QPointF(tx + wdt * 0.4f, yb - tierH * 0.05f),
                         QPointF(tx + wdt, yb + tierH * 0.08f), apex},
                        dark);
                    // Snow lies on the upper part of every tier, in a wavy line.
                    std::vector<QPointF> cap{apex};
                    const int n = 7;
                    for (int j = 0; j <= n; ++j) {
                        const float q = float(j) / n;
                        const float sx = tx + wdt * 0.85f * (2.f * q - 1.f);
                        const float along = 1.f - std::fabs(2.f * q - 1.f);
                        // The lower line of the snow arches from near the hem at both sides to
                        // just over half the tier's height in the middle. Odd points hang a little
                        // lower, which makes the wave.
                        const float sy = yb - tierH * (0.05f + 0.5f * along) + (j % 2 ? tierH * 0.12f : 0.f);
                        cap.emplace_back(sx, sy);
                    }
                    s.polygon(cap, snow);
                    // cap holds the apex first, so index 4 is the point just left of the middle.
                    // The triangle from there to the right end shades the side away from the sun,
                    // which stands on the left.
                    s.polygon({apex, cap[size_t(n / 2 + 1)], cap.back()}, snowShade);
                }
            }
        }
        // Snow still falling, larger flakes nearer.
        for (int i = 0; i < 500; ++i) {
            // The cube makes small flakes common: a draw of 0.5 gives a radius of 0.0013, while
            // the largest is 0.0048.
            const float r = std::pow(rng.uni(), 3.f) * 0.004f + 0.0008f;
            s.ellipse(rng.range(0.f, A), rng.range(0.f, 1.f), r, r,
                      QColor(255, 255, 255, int(120 + 100 * rng.uni())));
        }
    }
    Picture out = Picture::fromImage(img);
    // Applied after the falling snow, so the flakes darken towards the corners along with the
    // scene.
    out.filter([&](float u, float v, Col c) { return vignette(u, v, A, c, 0.18f); });
    return out.toImage();
}

}  // namespace samples
