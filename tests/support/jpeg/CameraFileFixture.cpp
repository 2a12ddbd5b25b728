#include "CameraFileFixture.h"

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace fixture {

namespace {

void JpegStripFields(TIFF* t, int w, int h) {
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_OJPEG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
}

void Strip(TIFF* t, const std::string& jpeg) {
    TIFFWriteRawStrip(t, 0, const_cast<char*>(jpeg.data()), tmsize_t(jpeg.size()));
}

}  // namespace

void SetCameraTags(TIFF* t, int orientation, int subIfds) {
    uint64_t subs[2] = {0, 0};
    TIFFSetField(t, TIFFTAG_MAKE, "Orvanel");
    TIFFSetField(t, TIFFTAG_MODEL, "Test");
    TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    const uint8_t version[4] = {1, 4, 0, 0};
    TIFFSetField(t, TIFFTAG_DNGVERSION, version);
    TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Orvanel Test");
    TIFFSetField(t, TIFFTAG_SUBIFD, subIfds, subs);
}

void WriteSensorIfd(TIFF* t, int sensorWidth, int sensorHeight) {
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(sensorWidth));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(sensorHeight));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, 32803);  // CFA
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(sensorHeight));
    const uint16_t dim[2] = {2, 2};
    TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, dim);
    const uint8_t pattern[4] = {0, 1, 1, 2};
    TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
    std::vector<uint16_t> row(size_t(sensorWidth), 1000);
    for (int y = 0; y < sensorHeight; ++y) TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    TIFFWriteDirectory(t);
}

bool WriteCameraDng(const std::string& path, const std::string& smallJpeg, int smallWidth, int smallHeight,
                    const std::string& largeJpeg, int largeWidth, int largeHeight, int orientation,
                    int sensorWidth, int sensorHeight) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t || smallJpeg.empty() || largeJpeg.empty()) {
        if (t) TIFFClose(t);
        return false;
    }
    JpegStripFields(t, smallWidth, smallHeight);
    SetCameraTags(t, orientation, 2);
    Strip(t, smallJpeg);
    TIFFWriteDirectory(t);
    JpegStripFields(t, largeWidth, largeHeight);
    Strip(t, largeJpeg);
    TIFFWriteDirectory(t);
    WriteSensorIfd(t, sensorWidth, sensorHeight);
    TIFFClose(t);
    return true;
}

}  // namespace fixture
