#include "core/meta/CameraData.h"

#include "core/meta/ExifBlock.h"
#include "core/meta/Rating.h"

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <mutex>

namespace {

// The XMP toolkit is not safe on several threads at once (the thumbnail workers): Exiv2 takes this
// lock around every use of it.
std::recursive_mutex g_xmpLock;

void LockXmp(void*, bool lock) {
    if (lock)
        g_xmpLock.lock();
    else
        g_xmpLock.unlock();
}

}  // namespace

// The XMP toolkit must be set up once before threads use it; Exiv2's own messages are muted.
void InitialiseExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, nullptr);
    });
}

namespace {

template <typename Data, typename Key>
const Exiv2::Metadatum* Find(const Data& data, const char* key) {
    auto it = data.findKey(Key(key));
    return it == data.end() ? nullptr : &*it;
}

QString Text(const Exiv2::ExifData& exif, const char* key) {
    const Exiv2::Metadatum* m = Find<Exiv2::ExifData, Exiv2::ExifKey>(exif, key);
    return m ? QString::fromStdString(m->toString()).trimmed() : QString();
}

double Number(const Exiv2::ExifData& exif, const char* key) {
    const Exiv2::Metadatum* m = Find<Exiv2::ExifData, Exiv2::ExifKey>(exif, key);
    if (!m || m->count() == 0) return 0;
    const Exiv2::Rational r = m->toRational(0);
    if (r.second != 0) return double(r.first) / double(r.second);
    return double(m->toLong(0));
}

// "2024:05:17 14:03:22" as "2024-05-17T14:03:22"; anything else as nothing.
// "YYYY-MM-DDTHH:MM:SS" of an EXIF date, by the rule the organizer's own reader keeps.
QString IsoDate(const QString& exifText) {
    const QByteArray latin = exifText.toLatin1();
    QString iso = exif::DateText(latin.constData(), size_t(latin.size()));
    if (iso.isEmpty()) return {};
    iso[4] = iso[7] = QLatin1Char('-');
    iso[10] = QLatin1Char('T');
    return iso;
}

QString ExposureText(const Exiv2::ExifData& exif) {
    const Exiv2::Metadatum* m = Find<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.ExposureTime");
    if (!m || m->count() == 0) return {};
    const Exiv2::Rational r = m->toRational(0);
    if (r.first <= 0 || r.second <= 0) return {};
    if (r.first < r.second) {
        const double denominator = double(r.second) / double(r.first);
        return QStringLiteral("1/%1 s").arg(std::llround(denominator));
    }
    return QStringLiteral("%1 s").arg(double(r.first) / double(r.second), 0, 'g', 3);
}

// Degrees, minutes and seconds as three rationals; false when the entry is not that.
bool Degrees(const Exiv2::ExifData& exif, const char* key, const char* refKey, char negative, double& out) {
    const Exiv2::Metadatum* m = Find<Exiv2::ExifData, Exiv2::ExifKey>(exif, key);
    if (!m || m->count() != 3) return false;
    double v = 0, scale = 1;
    for (long i = 0; i < 3; ++i, scale *= 60) {
        const Exiv2::Rational r = m->toRational(i);
        if (r.second == 0) return false;
        v += double(r.first) / double(r.second) / scale;
    }
    const QString ref = Text(exif, refKey);
    out = !ref.isEmpty() && ref[0] == QLatin1Char(negative) ? -v : v;
    return std::isfinite(out);
}

}  // namespace

QString CameraData::Camera() const {
    if (make.isEmpty() || model.startsWith(make, Qt::CaseInsensitive)) return model;
    return model.isEmpty() ? make : make + QLatin1Char(' ') + model;
}

bool CameraData::Empty() const {
    return make.isEmpty() && model.isEmpty() && lens.isEmpty() && dateTaken.isEmpty() && exposureTime.isEmpty() &&
           aperture == 0 && iso == 0 && focalLength == 0 && flash.isEmpty() && !hasPosition && rating < 0;
}

std::shared_ptr<const CameraData> ReadCameraData(const std::string& hostPath) {
    InitialiseExiv2();
    auto data = std::make_shared<CameraData>();
    try {
        auto image = Exiv2::ImageFactory::open(hostPath);
        if (!image.get()) throw Exiv2::Error(Exiv2::kerFileOpenFailed);
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        data->make = Text(exif, "Exif.Image.Make");
        data->model = Text(exif, "Exif.Image.Model");
        data->lens = Text(exif, "Exif.Photo.LensModel");
        data->dateTaken = IsoDate(Text(exif, "Exif.Photo.DateTimeOriginal"));
        if (data->dateTaken.isEmpty()) data->dateTaken = IsoDate(Text(exif, "Exif.Image.DateTime"));
        data->exposureTime = ExposureText(exif);
        data->aperture = Number(exif, "Exif.Photo.FNumber");
        data->iso = long(Number(exif, "Exif.Photo.ISOSpeedRatings"));
        data->focalLength = Number(exif, "Exif.Photo.FocalLength");
        if (const Exiv2::Metadatum* flash = Find<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.Flash"))
            data->flash = QString::fromStdString(flash->print(&exif));
        data->hasPosition =
            Degrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S', data->latitude) &&
            Degrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W', data->longitude);
        const Exiv2::XmpData& xmp = image->xmpData();
        if (const Exiv2::Metadatum* rating = Find<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.xmp.Rating")) {
            const long r = rating->toLong();
            if (r >= 0 && r <= 5) data->rating = int(r);
        }
    } catch (const std::exception&) {
        *data = CameraData();
    }
    // A sidecar is where this program keeps the rating of a file that cannot hold it.
    if (const int stars = rating::ReadSidecar(hostPath); stars >= 0) data->rating = stars;
    if (data->Empty()) return nullptr;
    return data;
}
