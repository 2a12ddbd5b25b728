/*
 * Works out, per axis, which source pixels are shown and where they land. PlaceAxis takes the
 * scrolling or the centring branch, and both pass their float results through TruncToInt.
 */
#include "views/PicturePlacement.h"

#include <climits>
#include <cmath>

int TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    // INT_MAX has no exact float, so the test is against 2^31, the first value too large.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return int(value);
}

bool ScaledLarger(int size, float s, int client) {
    return float(size) * s > float(client);
}

int ClampPan(int pan, int size, float s, int client) {
    int p = pan > 0 ? pan : 0;
    const float overhang = float(size) * s - float(client);
    if (!(float(p) < overhang)) p = TruncToInt(overhang);
    return p;
}

AxisPlacement PlaceAxis(int size, float s, int client, int pan) {
    AxisPlacement a;
    const float scaled = float(size) * s;
    if (scaled > float(client)) {
        a.scrolls = true;
        // For 800 pixels at scale 0.5 in a client of 240, pan 200 is clamped to 160, giving source
        // 320 to 800.
        a.srcPos = TruncToInt(float(ClampPan(pan, size, s, client)) / s);
        a.srcLen = TruncToInt(float(client) / s);
        a.dstPos = 0;
        a.dstLen = client;
    } else {
        a.srcPos = 0;
        a.srcLen = size;
        a.dstPos = TruncToInt((float(client) - scaled) * 0.5f);
        a.dstLen = TruncToInt(scaled);
    }
    return a;
}

PicturePlacement PlacePicture(int width, int height, float s, int clientWidth, int clientHeight, int panX,
                              int panY) {
    return {PlaceAxis(width, s, clientWidth, panX), PlaceAxis(height, s, clientHeight, panY)};
}
