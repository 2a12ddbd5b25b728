#pragma once

// Where the current picture goes in a view, along one axis at a time. Scale arithmetic is single
// precision and every conversion truncates toward zero, so positions match the device's pixel for
// pixel.
struct AxisPlacement {
    int srcPos = 0;
    int srcLen = 0;
    int dstPos = 0;
    int dstLen = 0;
    bool scrolls = false;  // the scaled picture is larger than the view along this axis
};

struct PicturePlacement {
    AxisPlacement x;
    AxisPlacement y;
};

// float -> int truncating toward zero; values outside the int range (a zero zoom factor gives
// infinities) saturate instead of being undefined, NaN gives 0.
int TruncToInt(float value);

// True when the picture of `size` pixels at scale `s` is larger than `client`.
bool ScaledLarger(int size, float s, int client);
// The pan offset actually shown: not negative, and lowered to the scaled overhang when it reaches it.
int ClampPan(int pan, int size, float s, int client);
AxisPlacement PlaceAxis(int size, float s, int client, int pan);
PicturePlacement PlacePicture(int width, int height, float s, int clientWidth, int clientHeight, int panX,
                              int panY);
