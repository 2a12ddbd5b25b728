#pragma once

#include <QString>
#include <memory>
#include <string>

// What the camera and other programs wrote about a photo in its EXIF and XMP, read through Exiv2.
struct CameraData {
    QString make, model, lens;
    QString dateTaken;  // "YYYY-MM-DDTHH:MM:SS" as the camera's clock said; empty when unknown
    QString exposureTime;  // "1/125 s"; empty when unknown
    double aperture = 0;     // the f-number; 0 unknown
    long iso = 0;            // 0 unknown
    double focalLength = 0;  // millimetres; 0 unknown
    QString flash;           // as Exiv2 words it ("Fired", "No flash", ...); empty when unknown
    bool hasPosition = false;
    double latitude = 0, longitude = 0;  // degrees, north and east positive
    int rating = -1;                     // Xmp.xmp.Rating 0 ... 5; -1 none

    // "Make Model", the make left out where the model already starts with it.
    QString Camera() const;
    bool Empty() const;
};

// Sets up Exiv2 once for every thread (its XMP toolkit), its own messages muted.
void InitialiseExiv2();

// The file's camera data, or null when it has none or cannot be read (Exiv2's exceptions are caught
// here: a damaged block means no data, never a failure of the picture).
std::shared_ptr<const CameraData> ReadCameraData(const std::string& hostPath);
