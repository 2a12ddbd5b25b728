#include "core/codec/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "core/Reduction.h"
#include "core/codec/JpegQuality.h"
#include "platform/Logging.h"

namespace jpegcodec {

namespace {

// What starts an XMP APP1 marker, its terminating zero included.
const JOCTET kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";
constexpr unsigned kXmpHeaderLength = sizeof kXmpHeader;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    int warnings;
    bool endOfData;
};

// The default handler prints and calls exit(); ours returns to the function that set the jump.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (lcCore().isDebugEnabled()) {
        char text[JMSG_LENGTH_MAX];
        cinfo->err->format_message(cinfo, text);
        qCDebug(lcCore, "libjpeg: %s", text);
    }
    std::longjmp(err->jump, 1);
}

// Warnings (corrupt data, which libjpeg works around) are counted and otherwise ignored: the
// decoded part of a damaged photo is still worth showing. Trace messages are dropped.
void EmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0) return;
    ++err->warnings;
    if (err->pub.msg_code == JWRN_JPEG_EOF) err->endOfData = true;
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(j_common_ptr cinfo, ErrorManager& err) {
    cinfo->err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.pub.output_message = OutputMessage;
    err.warnings = 0;
    err.endOfData = false;
}

void LimitScans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        cinfo->err->error_exit(cinfo);
    }
}

}  // namespace

bool Decode(DecodeJob& job) {
    // Zeroed so that a failure inside jpeg_create_* still leaves a struct that destroys cleanly.
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    jpeg_progress_mgr progress{};
    InstallErrorManager(reinterpret_cast<j_common_ptr>(&cinfo), err);
    if (setjmp(err.jump)) {
        job.warnings = err.warnings;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    if (job.maxMemory) cinfo.mem->max_memory_to_use = long(job.maxMemory);
    progress.progress_monitor = LimitScans;
    cinfo.progress = &progress;
    jpeg_stdio_src(&cinfo, job.file);
    if (job.thumbnail) jpeg_save_markers(&cinfo, JPEG_APP0 + 7, 0xFFFF);
    if (job.exif || job.xmp) jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (job.icc) jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    job.imageWidth = cinfo.image_width;
    job.imageHeight = cinfo.image_height;
    job.hasDensity = cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0;
    job.densityUnit = cinfo.density_unit;
    job.xDensity = cinfo.X_density;
    job.yDensity = cinfo.Y_density;
    if (cinfo.quant_tbl_ptrs[0]) job.quality = EstimateQuality(cinfo.quant_tbl_ptrs[0]->quantval);
    if (cinfo.num_components == 3 && cinfo.comp_info[1].h_samp_factor == 1 && cinfo.comp_info[1].v_samp_factor == 1 &&
        cinfo.comp_info[2].h_samp_factor == 1 && cinfo.comp_info[2].v_samp_factor == 1) {
        job.lumaH = cinfo.comp_info[0].h_samp_factor;
        job.lumaV = cinfo.comp_info[0].v_samp_factor;
    }
    bool exifSeen = false, xmpSeen = false;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (job.xmp && !xmpSeen && m->marker == JPEG_APP0 + 1 && m->data_length > kXmpHeaderLength &&
            std::memcmp(m->data, kXmpHeader, kXmpHeaderLength) == 0) {
            xmpSeen = true;
            job.xmp(job.context, m->data + kXmpHeaderLength, m->data_length - kXmpHeaderLength);
        }
        if (job.thumbnail && job.marker && m->marker == JPEG_APP0 + 7)
            job.marker(job.context, m->data, m->data_length);
        if (job.exif && !exifSeen && m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            exifSeen = true;
            job.exif(job.context, m->data, m->data_length);
        }
    }
    if (job.icc) {
        JOCTET* profile = nullptr;
        unsigned length = 0;
        // Malformed or incomplete profile markers only mean no profile.
        if (jpeg_read_icc_profile(&cinfo, &profile, &length)) {
            job.icc(job.context, profile, length);
            std::free(profile);
        }
    }
    job.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (job.headerOnly) {
        job.warnings = err.warnings;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    if (job.cmyk && !job.cmykRow) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Print work's CMYK comes out as stored and is turned into colours a row at a time.
    cinfo.out_color_space = job.cmyk ? JCS_CMYK : JCS_EXT_BGR;
    cinfo.scale_num = 1;
    job.fullDenom = reduction::JpegScale(
        job.thumbnail ? reduction::JpegThumbnailDenom(cinfo.image_width, cinfo.image_height, job.thumbnailBox)
                      : reduction::JpegPictureDenom(cinfo.image_width, cinfo.image_height, job.limitWidth,
                                                    job.limitHeight));
    job.denom = job.fullDenom;
    if (!job.thumbnail && job.shownWidth && job.shownHeight)
        job.denom = std::max(job.denom, reduction::JpegShownDenom(cinfo.image_width, cinfo.image_height,
                                                                  job.shownWidth, job.shownHeight));
    cinfo.scale_denom = job.denom;
    cinfo.dct_method = job.thumbnail ? JDCT_IFAST : JDCT_ISLOW;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_calc_output_dimensions(&cinfo);
    jpeg_start_decompress(&cinfo);
    // A file of several scans is read whole by now, and what its scans hold is worth showing even
    // when it ends early. A single-scan file that ends early has nothing more to give: its rows
    // from there on are left black instead of being decoded from filler, which for a tiny file
    // claiming a huge size would take seconds.
    err.endOfData = false;
    size_t stride = 0;
    uint8_t* rows = job.allocate(job.context, cinfo.output_width, cinfo.output_height, &stride);
    if (!rows) {
        job.allocationFailed = true;
        job.warnings = err.warnings;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Freed with the decompressor, whichever way it ends.
    JSAMPARRAY cmykRow = job.cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                                 cinfo.output_width * 4, 1)
                                  : nullptr;
    while (cinfo.output_scanline < cinfo.output_height && !err.endOfData) {
        JSAMPROW row = rows + size_t(cinfo.output_scanline) * stride;
        if (!cmykRow) {
            jpeg_read_scanlines(&cinfo, &row, 1);
            continue;
        }
        if (jpeg_read_scanlines(&cinfo, cmykRow, 1) == 1)
            job.cmykRow(job.context, cinfo.saw_Adobe_marker, cmykRow[0], row, cinfo.output_width);
    }
    // Every row is in; reading on to the end marker would only turn trailing junk into errors.
    job.warnings = err.warnings;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool Encode(const EncodeJob& job) {
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    InstallErrorManager(reinterpret_cast<j_common_ptr>(&cinfo), err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, job.file);
    cinfo.image_width = job.width;
    cinfo.image_height = job.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    cinfo.dct_method = JDCT_ISLOW;
    if (job.quality >= 0) jpeg_set_quality(&cinfo, job.quality, TRUE);
    if (job.lumaH >= 1 && job.lumaH <= 2 && job.lumaV >= 1 && job.lumaV <= 2) {
        cinfo.comp_info[0].h_samp_factor = job.lumaH;
        cinfo.comp_info[0].v_samp_factor = job.lumaV;
    }
    if (job.hasDensity) {
        cinfo.density_unit = UINT8(job.densityUnit);
        cinfo.X_density = UINT16(job.xDensity);
        cinfo.Y_density = UINT16(job.yDensity);
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (job.exif && job.exifLength && job.exifLength <= 65533)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, job.exif, job.exifLength);
    if (job.xmp && job.xmpLength && job.xmpLength <= 65533 - kXmpHeaderLength) {
        std::vector<JOCTET> marker(kXmpHeader, kXmpHeader + kXmpHeaderLength);
        marker.insert(marker.end(), job.xmp, job.xmp + job.xmpLength);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, marker.data(), unsigned(marker.size()));
    }
    if (job.icc && job.iccLength) jpeg_write_icc_profile(&cinfo, job.icc, job.iccLength);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 7, job.description, job.descriptionLength);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 7, job.author, job.authorLength);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(job.bits + size_t(cinfo.next_scanline) * job.stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace jpegcodec
