#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumArchive.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "support/TestSupport.h"

namespace albumtest {

// A record that names its class and schema itself, so tests can write every class of an album file
// whatever the picture classes of the build are.
class NamedRecord : public Image {
public:
    NamedRecord(const char* className, int schema) : m_className(className), m_schema(schema) {}
    const char* ClassName() const override { return m_className; }
    int Schema() const override { return m_schema; }

private:
    const char* m_className;
    int m_schema;
};

std::unique_ptr<Image> Record(const char* className, const QString& name, const QString& folder,
                              const QString& type);

// "FF FE 00" -> bytes; spaces and commas are ignored.
std::string Hex(const char* hex);
std::string ToHex(const std::string& bytes);
// The wide-text encoding of an ASCII text.
std::string Text(const std::string& ascii);

// The bytes the album writes.
std::string Store(COvViewDoc& album);
// Reads bytes into the album as opening a file would; the archive's error on failure.
bool Load(COvViewDoc& album, const std::string& bytes, QString* error = nullptr);

// The thumbnail's pixels, row after row without the padding.
std::vector<uint8_t> ThumbnailPixels(const Image& picture);

// Makes the record look decoded, with a picture of the given size.
void MarkLoaded(Image& picture, int width, int height, bool modified = false);

// Maps the device root to a fresh temporary folder, without storage cards unless added.
class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A file below the device root (device path "\" + relative with backslashes), made with its folders.
    void MakeFile(const std::string& relative, const std::string& bytes = std::string());
    void MakeFolder(const std::string& relative);
    std::string Host(const std::string& relative) const { return m_root.path() + "/" + relative; }
    void AddCard(const std::string& hostFolder);
    QString Device(const std::string& relative) const;

    // Saves to a file below the root, opens that file into a fresh album, saves that one again and
    // expects the same texts and bytes. When ORVANEL_ALBUM_SEEDS names a folder, the bytes are also left
    // there as `seed`.alb, for the fuzzer's corpus.
    void ExpectRoundTrip(COvViewDoc& album, const std::string& seed);

    testsupport::TempDir m_root;
    platform::fs::DeviceConfig m_saved;
};

}  // namespace albumtest
