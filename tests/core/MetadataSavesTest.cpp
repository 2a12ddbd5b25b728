#include <gtest/gtest.h>

#include <cstring>
#include <exiv2/exiv2.hpp>
#include <ostream>
#include <tuple>

#include "CoreFixtures.h"
#include "core/EditHistory.h"
#include "core/JPGImage.h"
#include "core/TIFImage.h"
#include "core/meta/ExifBlock.h"
#include "core/meta/XmpPacket.h"
#include "platform/fs/DevicePaths.h"
#include "support/TestSupport.h"

namespace {

// EXIF: the camera's model and an orientation in IFD0, the pixel size (LONGs) and the date taken in
// the EXIF IFD, a GPS latitude reference and an embedded thumbnail, little-endian.
QByteArray Exif(uint32_t width, uint32_t height, uint16_t orientation) {
    std::string b("Exif\0\0II*\0\x08\0\0\0", 14);
    const auto u16 = [&](uint16_t v) { b += char(v & 255), b += char(v >> 8); };
    const auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag), u16(type), u32(count), u32(value);
    };
    // IFD0 at 8: four entries, then the EXIF IFD at 62, the GPS IFD at 104, the date at 122 and IFD1
    // (a thumbnail) at 142.
    u16(4), entry(0x0110, 2, 4, 0x006D6143 /* "Cam" */), entry(0x0112, 3, 1, orientation), entry(0x8769, 4, 1, 62),
        entry(0x8825, 4, 1, 104), u32(142);
    u16(3), entry(0x9003, 2, 20, 122), entry(0xA002, 4, 1, width), entry(0xA003, 4, 1, height), u32(0);
    u16(1), entry(0x0001, 2, 2, 'N'), u32(0);
    b += std::string("2024:05:06 07:08:09\0", 20);
    u16(2), entry(0x0201, 4, 1, 172), entry(0x0202, 4, 1, 4), u32(0);
    b += "\xFF\xD8\xFF\xD9";
    return QByteArray::fromStdString(b);
}

// What the tests look at in a block, read through Exiv2 whatever its layout.
struct ExifFacts {
    long width = 0, height = 0, orientation = 0;
    std::string model, taken, latitudeRef;
    bool thumbnail = false;
    bool operator==(const ExifFacts& o) const {
        return std::tie(width, height, orientation, model, taken, latitudeRef, thumbnail) ==
               std::tie(o.width, o.height, o.orientation, o.model, o.taken, o.latitudeRef, o.thumbnail);
    }
};
std::ostream& operator<<(std::ostream& os, const ExifFacts& f) {
    return os << f.width << "x" << f.height << " o" << f.orientation << " " << f.model << " " << f.taken << " "
              << f.latitudeRef << (f.thumbnail ? " thumbnail" : "");
}

ExifFacts FactsOf(const QByteArray& block) {
    ExifFacts f;
    if (block.size() <= 6) return f;
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.constData()) + 6, uint32_t(block.size() - 6));
    const auto number = [&](const char* key) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? 0L : it->toLong();
    };
    const auto text = [&](const char* key) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string() : it->toString();
    };
    f.width = number("Exif.Photo.PixelXDimension");
    f.height = number("Exif.Photo.PixelYDimension");
    f.orientation = number("Exif.Image.Orientation");
    f.model = text("Exif.Image.Model");
    f.taken = text("Exif.Photo.DateTimeOriginal");
    f.latitudeRef = text("Exif.GPSInfo.GPSLatitudeRef");
    for (const auto& d : exif) f.thumbnail = f.thumbnail || d.groupName() == "Thumbnail";
    return f;
}

// A rating, an orientation of its own and the size fields, as another program may have left them.
const QByteArray kXmp(
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
    "xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" xmp:Rating=\"4\" tiff:Orientation=\"6\" tiff:ImageWidth=\"64\" "
    "tiff:ImageLength=\"48\" exif:PixelXDimension=\"64\" exif:PixelYDimension=\"48\"/></rdf:RDF></x:xmpmeta>");

// The rating, orientation and sizes a packet gives (-1 each where it has none).
std::vector<long> XmpFacts(const QByteArray& packet) {
    Exiv2::XmpData xmp;
    EXPECT_EQ(Exiv2::XmpParser::decode(xmp, packet.toStdString()), 0);
    std::vector<long> facts;
    for (const char* key : {"Xmp.xmp.Rating", "Xmp.tiff.Orientation", "Xmp.tiff.ImageWidth", "Xmp.tiff.ImageLength",
                            "Xmp.exif.PixelXDimension", "Xmp.exif.PixelYDimension"}) {
        const auto it = xmp.findKey(Exiv2::XmpKey(key));
        facts.push_back(it == xmp.end() ? -1 : it->toLong());
    }
    return facts;
}

// Puts the packet into the file as another program would, whatever it says.
void PutPacket(const std::string& host, const QByteArray& packet) {
    if (QByteArray::fromStdString(host).endsWith(".jpg")) {
        const std::string with = xmp::JpegWithPacket(testsupport::ReadFile(host), packet);
        ASSERT_FALSE(with.empty());
        ASSERT_TRUE(testsupport::WriteFile(host, with));
        return;
    }
    auto image = Exiv2::ImageFactory::open(host);
    image->readMetadata();
    image->setXmpPacket(packet.toStdString());
    image->writeXmpFromPacket(true);
    image->writeMetadata();
}

const QByteArray kIcc = QByteArray(600, 'c');

std::unique_ptr<Image> Located(const std::string& host) {
    QString device;
    EXPECT_TRUE(platform::fs::ToDevicePath(host, device));
    auto image = Image::CreateImageForType(device.section('.', -1));
    image->SetLocation(platform::fs::NameOf(device), platform::fs::FolderOf(device));
    image->SetType(device.section('.', -1));
    return image;
}

std::unique_ptr<Image> Load(const std::string& host) {
    auto image = fixtures::RecordFor(host);
    EXPECT_TRUE(image->LoadPicture(65535, 65535));
    return image;
}

// What each save keeps of a picture's EXIF, XMP (with its rating) and profile, and that the size the
// EXIF gives and its orientation follow the picture saved, between JPEG and TIFF in both directions.
TEST(MetadataSaves, WhatTheTargetCanHoldIsKept) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> ops;
        bool lossless;
        uint16_t orientation;  // the source's
    };
    const Case cases[] = {
        {"jpg", "jpg", {"rotate-cw"}, true, 1},
        {"jpg", "jpg", {"rotate-cw", "brightness=5"}, false, 1},
        {"jpg", "jpg", {"crop=0,0,40,20"}, false, 1},
        // The same shape: the thumbnail would still show the old picture.
        {"jpg", "jpg", {"rotate-180"}, false, 1},
        {"jpg", "jpg", {"flip-v"}, false, 1},
        {"jpg", "tif", {"rotate-180"}, false, 1},
        {"jpg", "tif", {"resize-bicubic=32x24"}, false, 1},
        {"tif", "jpg", {"flip-h"}, false, 1},
        {"tif", "jpg", {"crop=8,8,40,20"}, false, 1},
        {"tif", "tif", {"rotate-ccw"}, false, 1},
        // Stored turned: the decoded picture is upright, and so is what it is saved as.
        {"jpg", "tif", {"brightness=5"}, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " > " + c.to + " " + c.ops.back());
        testsupport::TempDir dir;
        const std::string source = dir.file(std::string("a.") + c.from);
        {
            auto writer = Located(source);
            fixtures::GivePicture(*writer, fixtures::Smooth(64, 48));
            PictureMetadata& meta = writer->m_pixels->metadata;
            meta.exif = Exif(64, 48, c.orientation);
            meta.icc = kIcc;
            ASSERT_TRUE(writer->SavePicture());
        }
        PutPacket(source, kXmp);
        auto image = Load(source);
        ASSERT_EQ(image->m_pixels->metadata.xmp, kXmp) << "read back as written";
        for (const std::string& op : c.ops) ASSERT_TRUE(EditHistory::Apply(*image, 0, {op}));
        const int width = image->m_pixels->width, height = image->m_pixels->height;
        std::string saved = source;
        std::unique_ptr<Image> target;
        const Image* written = image.get();  // the record that holds the picture saved
        if (c.lossless) {
            auto& jpeg = dynamic_cast<JPGImage&>(*image);
            const auto plan = jpeg.PlanLosslessSave();
            ASSERT_EQ(plan.kind, JPGImage::LosslessSave::Kind::Perfect);
            ASSERT_TRUE(jpeg.SaveLossless(plan, false, 0));
        } else if (std::string(c.from) == c.to) {
            ASSERT_TRUE(image->SavePicture());
        } else {
            saved = dir.file(std::string("b.") + c.to);
            target = Located(saved);
            ASSERT_TRUE(Image::SaveAs(*image, *target));
            written = target.get();
        }
        auto back = Load(saved);
        const PictureMetadata& meta = back->m_pixels->metadata;
        EXPECT_EQ(XmpFacts(meta.xmp), (std::vector<long>{4, 1, width, height, width, height}));
        EXPECT_EQ(meta.icc, kIcc);
        EXPECT_EQ(meta.orientation, 1);
        EXPECT_EQ(back->m_pixels->width, width);
        ExifFacts expected;
        expected.width = width;
        expected.height = height;
        expected.orientation = 1;
        expected.model = "Cam";
        expected.taken = "2024:05:06 07:08:09";
        expected.latitudeRef = "N";
        EXPECT_EQ(FactsOf(meta.exif), expected);
        if (std::string(c.to) == "tif") {
            // The tags went in beside the picture data, not over them, and as no second page.
            const PixelBuffer &was = *written->m_pixels, &now = *back->m_pixels;
            ASSERT_EQ(now.height, was.height);
            for (int y = 0; y < int(was.height); ++y)
                ASSERT_EQ(std::memcmp(now.bits + y * now.stride, was.bits + y * was.stride, size_t(3 * was.width)), 0) << y;
            EXPECT_TRUE(back->CanSaveInPlace());
        }
    }
}

// A packet that needs no change, or cannot be read, is saved byte for byte.
TEST(MetadataSaves, AnXmpPacketChangesOnlyWhereItsFieldsDiffer) {
    const QByteArray plain(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"2\"/></rdf:RDF></x:xmpmeta>");
    const QByteArray upright = QByteArray(kXmp).replace("tiff:Orientation=\"6\"", "tiff:Orientation=\"1\"");
    const QByteArray damaged = "<x:xmpmeta>tiff:Orientation=\"6\"<";
    for (const QByteArray& packet : {plain, upright, damaged, QByteArray()}) EXPECT_EQ(xmp::ForSave(packet, 64, 48), packet);
    EXPECT_EQ(XmpFacts(xmp::ForSave(kXmp, 48, 64)), (std::vector<long>{4, 1, 48, 64, 48, 64}));
}

}  // namespace
