// Wide landscapes: lake, hills, coast, night sky and dunes, shaded per pixel.
#include "Canvas.h"
#include "Scenes.h"

#include <algorithm>
#include <functional>

namespace samples {

namespace {

// A row of conifer tops along a ridge line: the height above the ridge at u.
float pineTops(float u, float density, float tall, uint32_t seed) {
    // With density cells to one unit of u, a whole-numbered cell holds at most one tree. A density
    // of 95 spaces them about 0.0105 apart.
    const float x = u * density;
    const int cell = int(std::floor(x));
    float best = 0;
    // A tree can spread over its cell's borders, so both neighbours are tested too. With hashUnit
    // in 0..1 the centre lies 0.35 to 0.65 into the cell and the half width is at most 1.05, so a
    // tree reaches 0.7 of a cell beyond its own. A half width that reached further than one cell
    // would need a wider loop.
    for (int c = cell - 1; c <= cell + 1; ++c) {
        if (hashUnit(c, 0, seed) < 0.25f) continue;
        const float centre = c + 0.5f + 0.3f * (hashUnit(c, 1, seed) - 0.5f);
        const float half = 0.55f + 0.5f * hashUnit(c, 2, seed);
        const float height = tall * (0.45f + 0.55f * hashUnit(c, 3, seed));
        const float t = 1.f - std::fabs(x - centre) / half;
        // The exponent above 1 hollows the flanks into a spire. The test on t also keeps a
        // negative base away from std::pow, which would give NaN for 1.4. Where no tree stands
        // over u the result stays 0 and the bare ridge shows.
        if (t > 0) best = std::max(best, height * std::pow(t, 1.4f));
    }
    return best;
}

// Darkens by squared distance from the centre. dx is divided by the aspect so that it runs from
// -0.5 to 0.5 like dy, whatever the picture's shape. In a corner the squares add up to 0.5,
// doubled to 1, so a strength of 0.35 leaves 0.65 of the colour there; the centre is unchanged.
Col vignette(float u, float v, float aspect, Col c, float strength) {
    const float dx = (u - aspect * 0.5f) / aspect, dy = v - 0.5f;
    return c * (1.f - strength * (dx * dx + dy * dy) * 2.f);
}

}  // namespace

// Shades sky and ridges with one function of (u, v), which the water calls again with a mirrored
// row, so the reflection follows any change to the scenery. The jetty is painted over the shaded
// image, and the vignette comes last so that it darkens the jetty too.
QImage lakeAtDusk(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const float wl = 0.62f, sunX = A * 0.6f, sunY = 0.515f, sunR = 0.03f;
    // Stop positions are fractions of the height above the waterline, since the ramp is read at v
    // / wl: the stop at 0.62 sits at v = 0.384, and the last one on the waterline.
    const std::vector<Stop> sky{{0.f, hex(0x151c44)},
                                {0.35f, hex(0x35336e)},
                                {0.62f, hex(0x9a5a8a)},
                                {0.84f, hex(0xec8a6c)},
                                {1.f, hex(0xffc47e)}};
    // Ridge functions return the row of the crest. Since v grows downwards, subtracting raises the
    // ridge. The power of 2.5 flattens low noise and keeps the peaks: a ridged value of 0.5 lifts
    // the crest by 0.03, a value of 1 by 0.17.
    auto farRidge = [](float u) {
        return 0.55f - 0.05f * (0.5f + 0.5f * fbm(u * 1.3f + 4.f, 3.1f, 4, 11)) -
               0.17f * std::pow(ridged(u * 1.5f, 1.7f, 5, 12), 2.5f);
    };
    auto midRidge = [](float u) {
        return 0.59f - 0.015f * fbm(u * 3.f, 8.f, 3, 13) -
               0.07f * std::pow(ridged(u * 2.6f + 7.f, 2.9f, 5, 14), 3.f);
    };
    // The tree heights are subtracted from the crest itself, so the trees belong to the silhouette
    // and get the same edge blending and the same reflection as the ridge.
    auto nearRidge = [](float u) {
        return 0.6f - 0.03f * (0.5f + 0.5f * fbm(u * 2.5f, 5.f, 3, 31)) - pineTops(u, 95.f, 0.022f, 33);
    };
    // Colour of the scene above the waterline, layered from back to front: sky, glow, cloud, sun,
    // then the three ridges. The order matters, because each ridge has to cover the sun and the
    // ridges behind it.
    auto above = [&](float u, float v) {
        // Stretching dy by 1.3 flattens the glow into a wide oval. The sun's disc further down
        // uses the unstretched distance and so stays round.
        const float dx = u - sunX, dy = (v - sunY) * 1.3f;
        const float d = std::sqrt(dx * dx + dy * dy);
        Col c = ramp(sky, v / wl);
        // Two falloffs are added, a tight one around the sun and a wide one across the sky. At d =
        // 0.1 the tight one has dropped to 0.37 of its peak while the wide one still has 0.92.
        c = c + hex(0xffa060) * (0.55f * std::exp(-d * d / 0.01f) + 0.25f * std::exp(-d * d / 0.12f));
        // Long streaks of cloud, lit from below near the sun.
        const float n = fbm(u * 1.4f, v * 7.f, 6, 21) + 0.25f * fbm(u * 6.f, v * 24.f, 3, 22);
        const float band = smoothstep(0.04f, 0.16f, v) * (1.f - smoothstep(0.36f, 0.5f, v));
        const float cloud = smoothstep(0.08f, 0.5f, n) * band;
        const Col lit = mix(hex(0x3a2f5e), hex(0xff9c7c),
                            clamp01(smoothstep(0.05f, 0.45f, v) * 0.55f + 0.6f * std::exp(-d * 2.5f)));
        c = mix(c, lit, cloud * 0.85f);
        // The edges are given from high to low, so the result falls from 1 inside the disc to 0
        // outside, over a rim two pixels wide.
        const float sun = smoothstep(sunR + px, sunR - px, std::sqrt(dx * dx + (v - sunY) * (v - sunY)));
        c = mix(c, hex(0xfff3d6), sun);
        const float fr = farRidge(u);
        if (v > fr) {
            // Mixing in a sky colour from near the horizon, more of it towards the waterline,
            // makes the foot of the ridge sink into haze. The nearer ridge takes a smaller share
            // and so looks closer.
            Col m = mix(hex(0x4a3e74), ramp(sky, 0.93f), 0.35f + 0.35f * smoothstep(fr, wl, v));
            m = m +
                hex(0xff9a70) * 0.12f * std::exp(-std::fabs(u - sunX) * 3.f) * smoothstep(fr + 0.02f, fr, v);
            // The new layer fades in over a pixel and a half below its crest, which smooths the
            // outline without shading the pixel more than once.
            c = mix(c, m, smoothstep(fr, fr + px * 1.5f, v));
        }
        const float mr = midRidge(u);
        if (v > mr) {
            const Col m = mix(hex(0x3a3060), ramp(sky, 0.9f), 0.18f + 0.3f * smoothstep(mr, wl, v));
            c = mix(c, m, smoothstep(mr, mr + px * 1.5f, v));
        }
        const float nr = nearRidge(u);
        if (v > nr)
            c = mix(c, mix(hex(0x1d1830), hex(0x2c2340), smoothstep(nr, wl, v)),
                    smoothstep(nr, nr + px * 1.5f, v));
        return c;
    };
    pic.shade([&](float u, float v) {
        if (v < wl) return above(u, v);
        const float d = v - wl;
        // Distance on a flat water surface seen in perspective. The small offset keeps it finite
        // at the waterline, where it is 250; at the bottom edge, with d = 0.38, it is about 2.6. X
        // is widened by the same factor, so the noise pattern shrinks towards the far shore.
        const float z = 1.f / (d + 0.004f);
        const float X = (u - A * 0.5f) * z, Z = z;
        const float n = fbm(X * 0.35f, Z * 2.4f, 4, 51);
        // Mirrors the row about the waterline, with noise stretching the distance. For d = 0.1 and
        // n = 0.2 the row is 0.62 - 0.107 = 0.513, close to the sun. The upper limit keeps the
        // sample at least one pixel above the waterline.
        const float rv = std::min(wl - px, wl - d * (1.f + 0.35f * n));
        Col c = above(u + 0.004f * n, rv) * 0.78f + hex(0x141634) * 0.2f;
        // Ripples catch the bright sky as thin horizontal lines.
        const float line = smoothstep(0.55f, 0.9f, fbm(X * 0.2f, Z * 6.f, 3, 52));
        c = c + hex(0xf0a080) * line * 0.12f * std::exp(-d * 6.f);
        // The sun's path widens towards the viewer, from 0.015 at the waterline to about 0.186 at
        // the bottom edge. The base is negative left of the sun, which std::pow accepts here
        // because the exponent is a whole number.
        const float path = std::exp(-std::pow((u - sunX) / (0.015f + d * 0.45f), 2.f));
        const float glint = smoothstep(0.35f, 0.75f, fbm(X * 1.2f, Z * 9.f, 3, 53));
        c = c + hex(0xffc890) * path * glint * 0.7f;
        return c * (1.f - 0.35f * smoothstep(0.f, 0.38f, d));
    });
    QImage img = pic.toImage(false);
    {
        // The old jetty in the foreground, seen from its landward end.
        Sketch s(img);
        // The Sketch and this reference to its painter live only inside the block, so painting is
        // over before img is read back into a Picture.
        QPainter& p = s.p();
        // The near corners lie at 1.02, just below the picture, so the deck runs off the bottom
        // edge instead of ending in view.
        const QPointF nearL(A * 0.18f, 1.02f), nearR(A * 0.56f, 1.02f), farL(A * 0.445f, 0.735f),
            farR(A * 0.5f, 0.735f);
        auto lerp = [](QPointF a, QPointF b, float t) { return a + (b - a) * t; };
        // Turns evenly spaced steps along the deck into perspective fractions that bunch up with
        // distance: step 0 gives 0 and step 14 gives 0.83. Dividing by tEnd makes step 14 land
        // exactly on the far end.
        auto depthT = [](float i) { return 1.f - 1.f / (1.f + i * 0.35f); };
        const float tEnd = depthT(14.f);
        // Posts below the far part of the deck, their feet in the water.
        for (int i = 3; i <= 14; i += 2) {
            // The first post, at step 3, is already 0.62 of the way along the deck, and its width
            // has shrunk to about half of the full 0.012.
            const float t = depthT(float(i)) / tEnd;
            const QPointF l = lerp(nearL, farL, t), r = lerp(nearR, farR, t);
            const float wdt = 0.012f * (1.f - t * 0.8f), drop = 0.05f * (1.f - t * 0.85f);
            s.polygon({l, l + QPointF(wdt, 0), l + QPointF(wdt, drop), l + QPointF(0, drop)},
                      qcol(hex(0x120e18)));
            // Subtracting (wdt, -drop) moves left and down, so this post mirrors the left one and
            // both stay within the width of the deck.
            s.polygon({r, r - QPointF(wdt, 0), r - QPointF(wdt, -drop), r + QPointF(0, drop)},
                      qcol(hex(0x120e18)));
        }
        QLinearGradient deck(QPointF(0, 1.02), QPointF(0, 0.735));
        deck.setColorAt(0, qcol(hex(0x2a2026)));
        deck.setColorAt(0.7, qcol(hex(0x4a3640)));
        deck.setColorAt(1, qcol(hex(0x7a5550)));
        p.setBrush(deck);
        // The corners go round the outline. Listing both left corners first would make the sides
        // cross.
        const QPointF poly[4] = {nearL, nearR, farR, farL};
        p.drawPolygon(poly, 4);
        // Gaps between the planks, closer together with distance.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 60; ++i) {
            const float t = depthT(i * 0.25f) / tEnd;
            // Steps are a quarter apart here, so the test ends the loop at i = 55, before a gap
            // would fall on the far edge; the limit of 60 is not reached.
            if (t > 0.995f) break;
            const QPointF l = lerp(nearL, farL, t), r = lerp(nearR, farR, t);
            p.setPen(QPen(qcol(hex(0x120d14), 0.8f), 0.0035 * (1.0 - t * 0.85)));
            p.drawLine(l, r);
        }
        // Two mooring posts at the far end.
        for (const QPointF& base : {farL, farR}) {
            const float pw = 0.009f;
            s.polygon({base + QPointF(-pw / 2, 0.004), base + QPointF(pw / 2, 0.004),
                       base + QPointF(pw / 2, -0.045), base + QPointF(-pw / 2, -0.045)},
                      qcol(hex(0x150f18)));
        }
        p.setPen(QPen(qcol(hex(0xffb080), 0.5f), 0.002));
        p.drawLine(farL + QPointF(0, 0.001), farR + QPointF(0, 0.001));
    }
    Picture out = Picture::fromImage(img);
    out.filter([&](float u, float v, Col c) { return vignette(u, v, A, c, 0.35f); });
    return out.toImage();
}

// Five overlapping hills, each bounded by a crest curve. colourAt finds the hill in front at a
// point and calls itself for the one behind at the crest. The trees are painted afterwards from
// the same crest curves, so they follow a changed hill shape.
QImage rollingHills(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const int layers = 5;
    // These tables share one index, from 0 for the farthest hill to 4 for the nearest. Base rows
    // grow with the index, while haze falls to 0 at the front.
    const float base[layers] = {0.47f, 0.53f, 0.61f, 0.71f, 0.83f};
    const float amp[layers] = {0.04f, 0.06f, 0.07f, 0.09f, 0.12f};
    const float freq[layers] = {5.f, 3.6f, 2.9f, 2.2f, 1.7f};
    const float phase[layers] = {0.4f, 2.1f, 4.0f, 1.2f, 5.1f};
    const Col grass[layers] = {hex(0x86a9a4), hex(0x78a56e), hex(0x6aa24a), hex(0x5c9a38), hex(0x53922e)};
    const float haze[layers] = {0.5f, 0.32f, 0.18f, 0.07f, 0.f};
    // Row of the crest of hill k. The sine lifts it by 0 to amp, so the front hill swings between
    // 0.83 and 0.71 before the noise. Using k as the second noise coordinate gives the hills
    // different bumps.
    auto profile = [&](int k, float u) {
        return base[k] - amp[k] * (0.5f + 0.5f * std::sin(u * freq[k] + phase[k])) -
               0.025f * fbm(u * 2.5f, float(k), 3, 61);
    };
    const Col skyTop = hex(0x4f8ccd), skyLow = hex(0xc3ddf0);
    // Here s is 0 at the bottom edge and 1 at the crest. The bends shrink to nothing as s nears 1,
    // as a winding path seems to straighten with distance.
    auto pathCentre = [&](float s) {
        return A * 0.47f + 0.24f * std::pow(1.f - s, 1.2f) * std::sin(s * 6.5f + 0.3f) + 0.12f * s;
    };
    auto skyAt = [&](float u, float v) {
        Col c = mix(skyTop, skyLow, smoothstep(0.f, 0.5f, v));
        // The bias thins the clouds downwards: it adds 0.5 at the top, nothing near v = 0.385, and
        // takes 0.15 away at v = 0.5.
        const float n = fbm(u * 1.7f, v * 4.2f, 6, 41) + 0.5f - v * 1.3f;
        const float cloud = smoothstep(0.05f, 0.4f, n);
        // Cheap relief: the noise a little up and to the left minus the noise here brightens one
        // side of a cloud and darkens the other. Octaves and seed must match those of n, or the
        // shading would not fit the shapes.
        const float lit = fbm(u * 1.7f - 0.05f, v * 4.2f - 0.1f, 6, 41) - fbm(u * 1.7f, v * 4.2f, 6, 41);
        const Col cc = mix(hex(0xb4c2d8), hex(0xffffff), clamp01(0.6f + lit * 3.f + (0.4f - v)));
        return mix(c, cc, cloud * 0.95f);
    };
    // The colour of the nearest hill at or behind `layer` that covers (u, v); edges blend with what is
    // behind.
    std::function<Col(float, float, int)> colourAt = [&](float u, float v, int layer) -> Col {
        while (layer >= 0 && v <= profile(layer, u)) --layer;
        // The loop above starts with the nearest hill and steps back while the point lies on or
        // above its crest. Running out of hills means open sky.
        if (layer < 0) return skyAt(u, v);
        const float top = profile(layer, u);
        const float dv = v - top;
        // Central difference of the crest. Rows grow downwards, so a positive slope falls to the
        // right and gets darker below: the light comes from the left, which agrees with the tree
        // shadows.
        const float slope = (profile(layer, u + 0.01f) - profile(layer, u - 0.01f)) / 0.02f;
        Col g = grass[layer] * (1.06f - 0.22f * smoothstep(0.f, 0.18f, dv) - 0.6f * slope);
        if (layer >= 1 && layer <= 3) {
            // Patchwork of fields and hedges, foreshortened towards the crest.
            const float fu = u * (3.5f + layer) + 0.3f * fbm(u * 2.f, dv * 8.f, 2, 70 + layer);
            const float fv = dv * (28.f - layer * 5.f);
            const int cu = int(std::floor(fu)), cv = int(std::floor(fv));
            // The hash of the cell picks the crop, so a whole field has one tint. With values
            // spread evenly over 0..1, the shares are 20, 25 and 25 percent, and 30 percent keep
            // the plain grass colour.
            const float pick = hashUnit(cu, cv, 80 + layer);
            const Col tint = pick < 0.2f    ? hex(0xc8b65a)
                             : pick < 0.45f ? hex(0x8cbf52)
                             : pick < 0.7f  ? hex(0x4f8a30)
                                            : g;
            g = mix(g, tint * (1.f - 0.6f * slope), 0.38f);
            // Distance to the nearest field border. Dividing by the cells per unit turns it back
            // into picture units, so hedges are equally thick in both directions. On layer 2, a
            // tenth of a cell is 0.018 across but 0.0056 down.
            const float edge = std::min(std::min(fract(fu), 1.f - fract(fu)) / (3.5f + layer),
                                        std::min(fract(fv), 1.f - fract(fv)) / (28.f - layer * 5.f));
            g = mix(g, hex(0x2f5a26), smoothstep(px * 2.2f, px * 0.6f, edge) * 0.85f);
        }
        g = g * (1.f + 0.08f * fbm(u * 40.f, v * 90.f, 3, 90 + layer));
        if (layer == layers - 1) {
            g = g * (1.f + 0.12f * fbm(u * 120.f, v * 30.f, 2, 95));
            // Runs from 0 at the crest to 1 at the bottom edge. The path is laid out in this
            // measure, so it reaches from one to the other wherever the crest lies.
            const float t = clamp01(dv / (1.f - top));
            const float s = 1.f - t;
            const float half = 0.004f + 0.1f * std::pow(t, 1.6f);
            // Signed distance from the edge of the path, negative on the path itself; the noise
            // frays the edge. The verge is darkened first, and the earth then covers its inner
            // part.
            const float dist =
                std::fabs(u - pathCentre(s)) - half * (1.f + 0.15f * fbm(u * 30.f, v * 30.f, 2, 96));
            const Col earth = hex(0xcbb68a) * (0.92f + 0.12f * fbm(u * 60.f, v * 140.f, 3, 97));
            g = mix(g, g * 0.82f, smoothstep(px * 12.f, 0.f, dist));
            g = mix(g, earth, smoothstep(px * 1.2f, -px * 1.2f, dist));
        }
        g = mix(g, skyLow, haze[layer]);
        // Below the narrow rim under the crest, the hill's own colour is enough. Inside it, the
        // call for layer - 1 supplies what to blend with; the index falls with each call, and
        // below 0 the sky ends the recursion.
        if (dv > px * 1.2f) return g;
        return mix(colourAt(u, v, layer - 1), g, smoothstep(0.f, px * 1.2f, dv));
    };
    pic.shade([&](float u, float v) { return colourAt(u, v, layers - 1); });
    QImage img = pic.toImage(false);
    {
        Sketch s(img);
        // The seed is fixed, so the trees do not change between runs. Each draw moves the sequence
        // on, so adding or removing one shifts the trees after it.
        Rng rng(7);
        // Lone trees on the middle hills, with shadows falling to the right.
        for (int k = 1; k <= 3; ++k) {
            const int count = 5 + k * 2;
            for (int i = 0; i < count; ++i) {
                const float u = rng.range(0.f, A);
                const float y = profile(k, u) + rng.range(0.01f, 0.05f) * (k * 0.6f);
                // Trees are painted over finished hills, so one whose foot falls at or below the
                // next crest would seem to stand on the wrong hill. It is dropped instead.
                if (k < 3 && y > profile(k + 1, u) - 0.005f) continue;
                const float r = 0.008f + 0.006f * k + rng.range(0.f, 0.006f);
                const QColor leaf = qcol(mix(hex(0x2e5a24), hex(0x86a9a4), haze[k] * 0.8f));
                s.ellipse(u + r * 0.9f, y + r * 0.15f, r * 1.3f, r * 0.35f, qcol(hex(0x203a18), 0.45f));
                s.polygon({QPointF(u - r * 0.12f, y), QPointF(u + r * 0.12f, y),
                           QPointF(u + r * 0.06f, y - r * 1.2f), QPointF(u - r * 0.06f, y - r * 1.2f)},
                          qcol(hex(0x3b2a1e)));
                s.ellipse(u, y - r * 1.7f, r, r * 0.95f, leaf);
                s.ellipse(u - r * 0.55f, y - r * 1.3f, r * 0.65f, r * 0.6f, leaf);
                s.ellipse(u + r * 0.55f, y - r * 1.35f, r * 0.7f, r * 0.6f, leaf);
                s.ellipse(u - r * 0.3f, y - r * 2.05f, r * 0.5f, r * 0.45f,
                          qcol(mix(hex(0x5d8f3a), hex(0x9ab8a8), haze[k] * 0.8f), 0.8f));
            }
        }
    }
    Picture out = Picture::fromImage(img);
    out.filter([&](float u, float v, Col c) { return vignette(u, v, A, c, 0.22f); });
    return out.toImage();
}

// Shades the whole view in one pass, layer over layer: sky, sea with foam, sand, cliff, then surf
// at the cliff's foot. Nothing is painted on top later, so the vignette is applied in the same
// pass.
QImage coastline(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const float hz = 0.42f, sunX = A * 0.82f, sunY = 0.12f;
    // Row where the water ends and the beach begins. It climbs from about 0.99 on the left to 0.59
    // at the right edge, so the sand forms a wedge in the lower right corner.
    auto shoreV = [&](float u) {
        return 0.99f - 0.4f * smoothstep(0.12f * A, A, u) + 0.012f * fbm(u * 5.f, 1.f, 3, 101);
    };
    // The headland: a cliff between its grassy top and its foot in the sea.
    const float capeEnd = 0.62f;
    // Before noise, the top sinks from 0.25 at the left edge to 0.45 at capeEnd, where the foot
    // has risen from 0.51 to the same 0.45. The headland therefore tapers to a point; changing one
    // curve means adjusting the other.
    auto rockTop = [&](float u) {
        return 0.25f + 0.2f * std::pow(smoothstep(0.f, capeEnd, u), 0.8f) +
               0.012f * fbm(u * 7.f, 2.f, 4, 102) - 0.01f * ridged(u * 14.f, 1.f, 3, 103);
    };
    auto rockFoot = [&](float u) {
        return hz + 0.03f + 0.06f * (1.f - smoothstep(0.f, capeEnd, u)) + 0.004f * fbm(u * 30.f, 3.f, 2, 119);
    };
    pic.shade([&](float u, float v) {
        const float dx = u - sunX, dy = v - sunY;
        const float d = std::sqrt(dx * dx + dy * dy);
        Col c = mix(hex(0x4f92d6), hex(0xe3eef4), smoothstep(0.f, hz, v));
        c = c + hex(0xfff0c0) * (0.35f * std::exp(-d * d / 0.02f));
        const float streak = smoothstep(0.15f, 0.6f, fbm(u * 1.2f, v * 9.f, 5, 104)) *
                             smoothstep(0.05f, 0.2f, v) * (1.f - smoothstep(0.3f, hz, v));
        c = mix(c, hex(0xf6f8fb), streak * 0.7f);
        if (v >= hz) {
            const float dz = (v - hz) / (1.f - hz);
            const float z = 1.f / (v - hz + 0.003f);
            const float X = (u - A * 0.5f) * z, Z = z;
            Col sea = mix(hex(0x2a5f8c), hex(0x1d7593), smoothstep(0.f, 0.5f, dz));
            const float sv = shoreV(u);
            // Distance to the shoreline, positive over water and negative over sand. The shallow
            // tint and all the breakers are placed by it.
            const float dd = sv - v;
            sea = mix(sea, hex(0x3fb3ad), smoothstep(0.14f, 0.f, dd) * 0.8f);
            const float wave = fbm(X * 0.25f, Z * 1.6f, 4, 105);
            sea = sea * (1.f + 0.1f * wave) + hex(0xe6eef4) * smoothstep(0.4f, 0.8f, wave) * 0.12f;
            const float path = std::exp(-std::pow((u - sunX) / (0.02f + dz * 0.5f), 2.f));
            sea =
                sea + hex(0xfff4d8) * path * smoothstep(0.45f, 0.8f, fbm(X * 1.1f, Z * 7.f, 3, 106)) * 0.55f;
            // Breakers run parallel to the beach; noise breaks them into separate crests.
            float foam = 0;
            const float gaps[3] = {0.022f, 0.055f, 0.1f};
            for (int i = 0; i < 3; ++i) {
                const float wdt = 0.004f + 0.004f * i;
                const float along =
                    smoothstep(-0.15f, 0.35f, fbm(u * (9.f - 2.f * i), float(i) * 3.f, 3, 107 + i));
                // The strongest crest wins rather than the sum, so overlapping foam does not pile
                // up.
                foam = std::max(foam,
                                std::exp(-std::pow((dd - gaps[i]) / wdt, 2.f)) * along * (1.f - 0.25f * i));
                // A wider and fainter trail follows on the shore side, two widths nearer the
                // beach: for the first breaker it is centred at 0.022 - 0.008 = 0.014.
                foam = std::max(
                    foam,
                    0.35f * std::exp(-std::pow((dd - gaps[i] + wdt * 2.f) / (wdt * 2.5f), 2.f)) * along);
            }
            // Foam at the water's edge. On the sand side dd is negative and this grows far beyond
            // 1, so the clamp before mixing is needed; the sand painted next covers that part.
            foam = std::max(foam, std::exp(-dd / 0.006f) * (0.7f + 0.3f * fbm(u * 40.f, v * 40.f, 2, 110)));
            foam *= 0.75f + 0.35f * fbm(u * 60.f, v * 120.f, 3, 111);
            sea = mix(sea, hex(0xf4f8f8), clamp01(foam));
            c = mix(c, sea, smoothstep(hz, hz + px, v));
            if (v > sv) {
                const float wet = smoothstep(0.035f, 0.f, v - sv);
                Col sand = hex(0xe4cfa2) * (0.94f + 0.08f * fbm(u * 50.f, v * 120.f, 4, 112));
                sand = sand * (1.f - 0.12f * smoothstep(0.5f, 0.9f, fbm(u * 8.f, v * 20.f, 3, 113)));
                sand = mix(sand, hex(0x9c8d78) + hex(0xe3eef4) * 0.15f, wet * 0.75f);
                c = mix(c, sand, smoothstep(sv, sv + px * 1.5f, v));
            }
        }
        const float rt = rockTop(u), rf = rockFoot(u);
        if (u < capeEnd + 0.02f && v > rt && v < rf + px * 1.5f) {
            // From 0 at the cliff top to 1 at its foot. The two meet near the cape's end, and the
            // lower limit keeps the divisor from reaching zero there.
            const float depth = (v - rt) / std::max(rf - rt, 0.001f);
            const float strata = std::sin(v * 260.f + fbm(u * 8.f, v * 8.f, 4, 114) * 6.f);
            const float cracks = fbm(u * 60.f, v * 6.f, 4, 120);
            const float grain = fbm(u * 40.f, v * 40.f, 5, 115);
            Col rock =
                mix(hex(0xa89580), hex(0x6e5e50), 0.5f + 0.18f * strata + 0.35f * cracks + 0.2f * grain);
            // Lit from the right; the face darkens towards the wet foot.
            rock = rock * (1.05f - 0.45f * smoothstep(0.3f, 1.f, depth) + 0.25f * cracks);
            const float turf = smoothstep(0.07f + 0.06f * fbm(u * 25.f, 0.f, 2, 117), 0.02f, depth);
            rock = mix(rock, hex(0x6f9148) * (0.9f + 0.2f * grain), turf);
            // Product of three soft edges: top, foot and seaward end. Adding a share of v slants
            // the end, so the cliff does not stop in an upright line.
            const float inside = smoothstep(rt, rt + px * 1.5f, v) * smoothstep(rf + px * 1.5f, rf, v) *
                                 smoothstep(capeEnd + 0.02f, capeEnd - 0.01f, u + (v - hz) * 0.2f);
            c = mix(c, rock, inside);
        }
        if (u < capeEnd + 0.05f && v > rf - px) {
            const float foam = std::exp(-(v - rf) / 0.005f) *
                               (0.55f + 0.45f * fbm(u * 60.f, v * 50.f, 3, 118)) *
                               smoothstep(capeEnd + 0.05f, capeEnd - 0.05f, u);
            c = mix(c, hex(0xf4f8f8), clamp01(foam));
        }
        return vignette(u, v, A, c, 0.25f);
    });
    return pic.toImage();
}

// Shades the sky, the galaxy, the stars and two ridges, then paints a cabin on the near ridge. The
// cabin comes after the vignette, so its colours are not darkened by it.
QImage starryRidge(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect(), px = pic.pixel();
    const std::vector<Stop> sky{{0.f, hex(0x03040c)},
                                {0.45f, hex(0x091231)},
                                {0.72f, hex(0x172750)},
                                {0.86f, hex(0x2b3658)},
                                {1.f, hex(0x4a3c55)}};
    // The band of the galaxy: a line through the picture, with structure along it.
    const float ax = A * 0.1f, ay = 0.95f, bx = A * 0.85f, by = -0.05f;
    const float lx = bx - ax, ly = by - ay, len = std::sqrt(lx * lx + ly * ly);
    auto farRidge = [](float u) {
        return 0.74f - 0.08f * (0.5f + 0.5f * fbm(u * 1.4f, 2.f, 4, 201)) -
               0.06f * ridged(u * 3.f, 4.f, 4, 202);
    };
    auto nearRidge = [](float u) {
        return 0.87f - 0.05f * fbm(u * 2.f + 3.f, 1.f, 3, 203) - pineTops(u, 60.f, 0.05f, 204);
    };
    const float cell = 0.0045f;
    pic.shade([&](float u, float v) {
        Col c = ramp(sky, v);
        // Turns (u, v) into coordinates of the galaxy's line: s is the signed distance across it,
        // and the next value the distance along it. Noise read in these coordinates follows the
        // band.
        const float s = ((u - ax) * ly - (v - ay) * lx) / len;
        const float along = ((u - ax) * lx + (v - ay) * ly) / len;
        const float band = std::exp(-s * s / (2.f * 0.1f * 0.1f));
        const float core = std::exp(-s * s / (2.f * 0.035f * 0.035f));
        const float structure = 0.55f + 0.45f * fbm(along * 3.f, s * 7.f, 6, 205);
        const float dust = smoothstep(0.05f, 0.45f, fbm(along * 6.f + 3.f, s * 16.f, 5, 206)) * core;
        const float glow = band * structure * (1.f - 0.85f * dust);
        c = c + mix(hex(0x2c3570), hex(0xd6c4c8), core * structure) * glow * 0.6f;
        // Stars: at most one per grid cell, more of them inside the band.
        const int gx = int(std::floor(u / cell)), gy = int(std::floor(v / cell));
        Col stars;
        // Light from a star near a cell border spills into the next cell. Looking at the
        // neighbours as well keeps it from being cut off there.
        for (int j = gy - 1; j <= gy + 1; ++j) {
            for (int i = gx - 1; i <= gx + 1; ++i) {
                if (hashUnit(i, j, 210) > 0.1f + 0.3f * band) continue;
                const float sx = (i + hashUnit(i, j, 211)) * cell, sy = (j + hashUnit(i, j, 212)) * cell;
                // The twelfth power makes bright stars rare: a hash of 0.9 gives 0.28, and passing
                // 0.6, where a halo is added, takes a hash above about 0.958.
                const float b = std::pow(hashUnit(i, j, 213), 12.f);
                const float r = px * (0.5f + 1.1f * b);
                const float d2 = (u - sx) * (u - sx) + (v - sy) * (v - sy);
                const float inten = std::exp(-d2 / (2.f * r * r)) * (0.1f + 2.4f * b) +
                                    (b > 0.6f ? 0.12f * b * std::exp(-std::sqrt(d2) / (px * 7.f)) : 0.f);
                stars = stars + mix(hex(0xffd6a8), hex(0xc4d6ff), hashUnit(i, j, 214)) * inten;
            }
        }
        // Stars fade out between rows 0.55 and 0.85, as if in thicker air. They are added before
        // the ridges, which then hide those behind them.
        c = c + stars * (1.f - smoothstep(0.55f, 0.85f, v));
        const float fr = farRidge(u);
        if (v > fr)
            c = mix(c, mix(hex(0x101a33), hex(0x1d2540), smoothstep(fr, 0.9f, v)),
                    smoothstep(fr, fr + px * 1.5f, v));
        const float nr = nearRidge(u);
        if (v > nr) c = mix(c, hex(0x030509), smoothstep(nr, nr + px * 1.5f, v));
        // Warm light from a cabin window on the near ridge.
        const float cu = A * 0.72f, cv = nearRidge(cu) + 0.018f;
        const float dl = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
        c = c + hex(0xffb060) * 0.18f * std::exp(-dl / 0.02f);
        return vignette(u, v, A, c, 0.3f);
    });
    QImage img = pic.toImage();
    {
        Sketch s(img);
        // Uses the same cu as the glow in the shading above, so a cabin moved here has to be moved
        // there too. Reading nearRidge again sets it into the ridge, 0.026 below the silhouette.
        const float cu = A * 0.72f, cv = nearRidge(cu) + 0.026f;
        s.polygon({QPointF(cu - 0.03, cv), QPointF(cu + 0.03, cv), QPointF(cu + 0.03, cv - 0.025),
                   QPointF(cu, cv - 0.045), QPointF(cu - 0.03, cv - 0.025)},
                  qcol(hex(0x020306)));
        s.polygon({QPointF(cu - 0.016, cv - 0.006), QPointF(cu - 0.004, cv - 0.006),
                   QPointF(cu - 0.004, cv - 0.018), QPointF(cu - 0.016, cv - 0.018)},
                  qcol(hex(0xffc46e)));
        s.polygon({QPointF(cu + 0.018, cv - 0.03), QPointF(cu + 0.024, cv - 0.03),
                   QPointF(cu + 0.024, cv - 0.048), QPointF(cu + 0.018, cv - 0.048)},
                  qcol(hex(0x020306)));
    }
    return img;
}

// Follows a ray from the camera through every pixel until it meets the height field, then sends a
// second ray towards the sun for the shadow. Rays that meet nothing return the sky.
QImage desertDunes(int w, int h) {
    Picture pic(w, h);
    const float A = pic.aspect();
    // Very nearly of length 1, which the dot products below rely on. The small middle part keeps
    // the sun low, about 12 degrees up.
    const float sunDir[3] = {-0.86f, 0.2f, 0.47f};
    auto height = [](float x, float z) {
        const float warp = 0.9f * fbm(x * 0.018f, z * 0.018f, 3, 301);
        const float p = x * 0.075f + z * 0.03f + warp;
        // Position across one dune. The profile is 0 at both ends and 1 from either side of f =
        // 0.78, so the surface has no step where p passes a whole number.
        const float f = fract(p);
        // Long gentle windward slopes and short steep slip faces, as wind leaves them.
        const float prof = f < 0.78f ? std::pow(f / 0.78f, 1.6f) : std::pow((1.f - f) / 0.22f, 1.1f);
        const float size = 0.65f + 0.35f * fbm(x * 0.01f + 5.f, z * 0.01f, 2, 302);
        return 5.f * size * prof + 2.f * fbm(x * 0.008f, z * 0.008f, 3, 303);
    };
    const Col skyTop = hex(0x3b78c2), skyLow = hex(0xf0dcc0), haze = hex(0xe9cfae);
    pic.shade([&](float u, float v) {
        // The offset tilts the view down and puts the horizon at v of about 0.38. The ray is then
        // scaled to length 1, so t measures true distance.
        float dx = (u - A * 0.5f) * 0.85f, dy = (0.5f - v) * 0.85f - 0.1f, dz = 1.f;
        const float inv = 1.f / std::sqrt(dx * dx + dy * dy + dz * dz);
        dx *= inv;
        dy *= inv;
        dz *= inv;
        const float ox = 0.f, oy = 7.f, oz = 0.f;
        const float sunDot = dx * sunDir[0] + dy * sunDir[1] + dz * sunDir[2];
        Col sky = mix(skyLow, skyTop, smoothstep(0.f, 0.45f, dy));
        sky = sky + hex(0xfff0d0) * 0.35f * std::pow(clamp01(sunDot), 24.f);
        float t = 0.5f;
        bool hit = false;
        for (int i = 0; i < 260 && t < 420.f; ++i) {
            const float x = ox + dx * t, y = oy + dy * t, z = oz + dz * t;
            const float gap = y - height(x, z);
            // The tolerance grows with distance, to 0.2 at t = 100, where a pixel covers more
            // ground and exactness would cost steps.
            if (gap < 0.002f * t) {
                hit = true;
                break;
            }
            // The height gap overstates the distance to a steep slope, so just 0.3 of it is used.
            // The lower limit keeps the ray moving, and the upper one stops it from leaping over a
            // crest.
            t += std::min(std::max(0.01f, gap * 0.3f), 0.5f + t * 0.01f);
        }
        if (!hit) return sky;
        const float x = ox + dx * t, z = oz + dz * t;
        // Sampling the slope over a wider span further away averages out detail too fine for
        // distant pixels.
        const float e = 0.02f + t * 0.002f;
        float nx = height(x - e, z) - height(x + e, z), nz = height(x, z - e) - height(x, z + e),
              ny = 2.f * e;
        // Wind ripples, only near the camera where they do not alias.
        const float ripple = std::sin(x * 9.f + z * 3.5f + 3.f * fbm(x * 0.3f, z * 0.3f, 2, 304));
        const float near = 1.f - smoothstep(12.f, 45.f, t);
        // The slope differences and ny all scale with e, so the ripples do too; otherwise their
        // strength would change with distance.
        nx += ripple * 0.05f * e * near;
        nz += ripple * 0.02f * e * near;
        const float nl = 1.f / std::sqrt(nx * nx + ny * ny + nz * nz);
        nx *= nl;
        ny *= nl;
        nz *= nl;
        float diffuse = clamp01(nx * sunDir[0] + ny * sunDir[1] + nz * sunDir[2]);
        // The low sun lets every crest throw a long shadow.
        const float hx = x, hy = height(x, z), hz = z;
        float shadow = 1.f;
        // Slopes facing away from the sun skip the loop. It starts 0.3 away from the ground so
        // that the point does not shade itself, and ends early once the shadow is complete.
        for (float st = 0.3f; st < 80.f && diffuse > 0.f && shadow > 0.f;) {
            const float sx = hx + sunDir[0] * st, sy = hy + sunDir[1] * st, sz = hz + sunDir[2] * st;
            const float gap = sy - height(sx, sz);
            // Rays that pass close above a crest end in a soft penumbra instead of a jagged edge.
            shadow = std::min(shadow, std::max(0.f, 30.f * gap / st));
            st += std::clamp(gap * 0.5f, 0.05f, 2.f);
        }
        diffuse *= smoothstep(0.f, 1.f, shadow);
        const float lit = smoothstep(0.04f, 0.45f, diffuse);
        Col sand = mix(hex(0x7c4038), hex(0xf3a65e), lit) + hex(0x5c5c8c) * 0.12f * ny;
        sand = sand * (0.95f + 0.05f * fbm(x * 2.f, z * 2.f, 2, 305));
        // At t = 62.5 the haze takes 63 percent, and at the limit of 420 practically everything,
        // which hides where the rays give up.
        const float fog = 1.f - std::exp(-std::pow(t * 0.016f, 1.3f));
        return mix(sand, haze, fog);
    });
    return pic.toImage();
}

}  // namespace samples
