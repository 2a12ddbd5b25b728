/*
 * Encodes and decodes JPEG files by calling libjpeg directly, with none of the program's own
 * picture code between. Both functions follow the library's fixed order: error handler, codec
 * object, file, settings, start, then one row at a time until the library's own row counter
 * reaches the height.
 */
#include "JpegFixture.h"

#include <jpeglib.h>

#include <cstdio>

namespace fixture {

bool WriteJpegFile(const std::string& path, int width, int height, const uint8_t* pixels, size_t stride,
                   PixelOrder order, int quality, bool progressive) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    // Has to be set before jpeg_set_defaults, which derives the file's colour space from it.
    cinfo.in_color_space = order == PixelOrder::Bgr ? JCS_EXT_BGR : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Comes after jpeg_set_defaults, which would clear the scan script again.
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes a non-const row pointer but only reads from it here.
        auto row = const_cast<JSAMPROW>(pixels + size_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

bool DecodeJpegBare(const std::string& path, unsigned denom, bool fast, std::vector<uint8_t>& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header resets the decoding settings, so they are changed after it and before the
    // start, which computes the output size from them.
    cinfo.out_color_space = JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom = denom;
    cinfo.dct_method = fast ? JDCT_IFAST : JDCT_ISLOW;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&cinfo);
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, and 18 with the low two bits
    // cleared is 16.
    const size_t stride = (size_t(cinfo.output_width) * 3 + 3) & ~size_t(3);
    out.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + size_t(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

}  // namespace fixture
