#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "core/EditHistory.h"
#include "core/JPGImage.h"
#include "core/TIFImage.h"
#include "core/meta/ExifBlock.h"
#include "platform/fs/DevicePaths.h"
#include "support/TestSupport.h"

namespace {

// EXIF: orientation 1 in IFD0 and the pixel size (LONGs) in the EXIF IFD, little-endian.
QByteArray Exif(uint32_t width, uint32_t height) {
    std::string b("Exif\0\0II*\0\x08\0\0\0", 14);
    const auto u16 = [&](uint16_t v) { b += char(v & 255), b += char(v >> 8); };
    const auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) { u16(tag), u16(type), u32(1), u32(value); };
    u16(2), entry(0x0112, 3, 1), entry(0x8769, 4, 38), u32(0);
    u16(2), entry(0xA002, 4, width), entry(0xA003, 4, height), u32(0);
    return QByteArray::fromStdString(b);
}

// The pixel size the block above says, as it stays where it was.
std::pair<uint32_t, uint32_t> SizeIn(const QByteArray& exif) {
    const auto at = [&](int offset) {
        const auto* p = reinterpret_cast<const uint8_t*>(exif.constData()) + 6 + offset;
        return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    };
    return exif.size() < 6 + 68 ? std::pair<uint32_t, uint32_t>{0, 0} : std::pair{at(48), at(60)};
}

const QByteArray kXmp(
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/></rdf:RDF></x:xmpmeta>");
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
// EXIF gives and its orientation follow the picture saved.
TEST(MetadataSaves, WhatTheTargetCanHoldIsKept) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> ops;
        bool lossless;
        bool exifKept;  // TIFF files carry no EXIF block here
    };
    const Case cases[] = {
        {"jpg", "jpg", {"rotate-cw"}, true, true},
        {"jpg", "jpg", {"rotate-cw", "brightness=5"}, false, true},
        {"jpg", "jpg", {"crop=0,0,40,20"}, false, true},
        {"jpg", "tif", {"rotate-180"}, false, false},
        {"tif", "jpg", {"flip-h"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " > " + c.to + " " + c.ops.back());
        testsupport::TempDir dir;
        const std::string source = dir.file(std::string("a.") + c.from);
        {
            auto writer = Located(source);
            fixtures::GivePicture(*writer, fixtures::Smooth(64, 48));
            PictureMetadata& meta = writer->m_pixels->metadata;
            meta.exif = Exif(64, 48);
            meta.xmp = kXmp;
            meta.icc = kIcc;
            ASSERT_TRUE(writer->SavePicture());
        }
        auto image = Load(source);
        ASSERT_EQ(image->m_pixels->metadata.xmp, kXmp) << "read back as written";
        for (const std::string& op : c.ops) ASSERT_TRUE(EditHistory::Apply(*image, 0, {op}));
        const int width = image->m_pixels->width, height = image->m_pixels->height;
        std::string saved = source;
        if (c.lossless) {
            auto& jpeg = dynamic_cast<JPGImage&>(*image);
            const auto plan = jpeg.PlanLosslessSave();
            ASSERT_EQ(plan.kind, JPGImage::LosslessSave::Kind::Perfect);
            ASSERT_TRUE(jpeg.SaveLossless(plan, false, 0));
        } else if (std::string(c.from) == c.to) {
            ASSERT_TRUE(image->SavePicture());
        } else {
            saved = dir.file(std::string("b.") + c.to);
            auto target = Located(saved);
            ASSERT_TRUE(Image::SaveAs(*image, *target));
        }
        auto back = Load(saved);
        const PictureMetadata& meta = back->m_pixels->metadata;
        EXPECT_EQ(meta.xmp, kXmp);
        EXPECT_EQ(meta.icc, kIcc);
        EXPECT_EQ(meta.orientation, 1);
        EXPECT_EQ(back->m_pixels->width, width);
        if (c.exifKept) EXPECT_EQ(SizeIn(meta.exif), (std::pair<uint32_t, uint32_t>(width, height)));
    }
}

}  // namespace
