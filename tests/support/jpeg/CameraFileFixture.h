#pragma once

#include <string>

typedef struct tiff TIFF;

namespace fixture {

// A DNG laid out as cameras write their RAW files: IFD0 a small JPEG thumbnail (smallWidth ×
// smallHeight), a sub-IFD the full-size JPEG preview, another the sensor's CFA data (sensorWidth ×
// sensorHeight, flat: it is never developed). Each JPEG is a whole stream in one strip (old-style
// JPEG compression). IFD0 carries `orientation`.
bool WriteCameraDng(const std::string& path, const std::string& smallJpeg, int smallWidth, int smallHeight,
                    const std::string& largeJpeg, int largeWidth, int largeHeight, int orientation,
                    int sensorWidth, int sensorHeight);

// The pieces, for layouts of a test's own: IFD0's camera tags (make, model, DNG version, orientation,
// room for `subIfds` sub-IFDs), and a flat CFA sensor IFD written as the current directory.
void SetCameraTags(TIFF* t, int orientation, int subIfds);
void WriteSensorIfd(TIFF* t, int sensorWidth, int sensorHeight);

}  // namespace fixture
