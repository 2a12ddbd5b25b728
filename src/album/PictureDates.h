#pragma once

#include <QDateTime>

class Image;

// When a picture was taken: the date of its camera data (read with its thumbnail, any format), else
// the date its EXIF block gives (JPEG), else its file's modification time; invalid when the file
// cannot be read. Reads only the file's head.
QDateTime PictureDate(const Image& picture);

// The JPEG data's EXIF date taken, else invalid (no APP1 "Exif" before the scan, or no date).
QDateTime ExifDateOfJpeg(const QByteArray& head);
