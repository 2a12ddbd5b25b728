/*
 * Both options start at 1: Normal JPEG quality, TIFF compression on.
 */
#include "core/CodecSettings.h"

int32_t g_jpegQuality = 1;
int32_t g_lzwCompression = 1;
