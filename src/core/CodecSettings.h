#pragma once

#include <cstdint>

// Process-wide copies of the two saving options, set by the application from the settings and read
// by the writers: the "JPEG Quality" index (0 Low, 1 Normal, 2 Best; anything else keeps the
// library's default quality) and "LZW Compression" (non-zero: TIFF files are LZW-compressed).
extern int32_t g_jpegQuality;
extern int32_t g_lzwCompression;
