// The pictures of the sample album. Each paints its scene at the given size; the composition does not depend
// on the size.
#pragma once

#include <QImage>

namespace samples {

QImage lakeAtDusk(int w, int h);
QImage rollingHills(int w, int h);
QImage coastline(int w, int h);
QImage starryRidge(int w, int h);
QImage desertDunes(int w, int h);

QImage autumnAvenue(int w, int h);
QImage flowerMeadow(int w, int h);
QImage leavesInSunlight(int w, int h);
QImage snowyForest(int w, int h);

QImage skylineAtSunset(int w, int h);
QImage warmFractal(int w, int h);
QImage mosaic(int w, int h);

}  // namespace samples
