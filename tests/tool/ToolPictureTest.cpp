#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <exiv2/exiv2.hpp>
#include <filesystem>

#include "OrvanelFormats.h"
#include "ProgramIdentity.h"
#include "support/jpeg/CameraFileFixture.h"
#include "support/jpeg/FormatFixture.h"
#include "core/Image.h"
#include "core/JPGImage.h"
#include "core/colour/ColourProfiles.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/Bitmap.h"
#include "support/TestSupport.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string out, err;
    // Parsed anew on each call. Output that is not a JSON object gives an empty one, whose fields
    // read as 0, false or an empty string.
    QJsonObject json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
};

ToolRun Tool(const QStringList& args, const QString& loggingRules = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Rules set in the developer's shell would add log lines to standard error and upset the
    // one-line checks.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!loggingRules.isEmpty()) env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVANEL_TOOL), args);
    process.waitForFinished(60000);
    ToolRun run;
    // A crash becomes -1, which no test expects, so it cannot be mistaken for an exit code.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A JPEG of w × h with the given texts, written by the program's own encoder.
void MakeJpeg(const std::string& path, int w, int h, const QString& author = {},
              const QString& description = {}) {
    QString device;
    // A failed ASSERT only leaves this helper. When it is called from SetUp, the test framework
    // then skips the test body.
    ASSERT_TRUE(platform::fs::ToDevicePath(path, device));
    JPGImage image;
    image.SetLocation(platform::fs::NameOf(device), platform::fs::FolderOf(device));
    image.SetType("jpg");
    auto bitmap = platform::Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) bitmap->Row(y)[x] = uint8_t(x + y);
    // The pixels were made in memory and not loaded from a file, so the flags that say the picture
    // is there are set by hand after this.
    image.m_pixels->SetPicture(std::move(bitmap));
    image.m_exists = image.m_loaded = true;
    image.SetAuthor(author);
    image.SetDescription(description);
    ASSERT_TRUE(image.SavePicture());
}

size_t FilesIn(const std::string& folder) {
    // Counts the direct entries of the folder, subfolders included, without going deeper.
    return size_t(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// One line on standard error, naming the tool.
void ExpectOneLineMessage(const ToolRun& run) {
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind("orvanel-tool: ", 0), 0u) << run.err;
    // Exactly one newline, so a stray line from a library fails the test as well.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

class ToolPictureTest : public testing::Test {
protected:
    // Declared before jpeg, whose initialiser already needs the folder.
    testsupport::TempDir dir;
    std::string jpeg = dir.file("photo.jpg");
    void SetUp() override { MakeJpeg(jpeg, 1600, 1200, "Ann", "Lake"); }
};

TEST_F(ToolPictureTest, InfoPrintsTheRecord) {
    const ToolRun run = Tool({"info", Q(jpeg)});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = run.json();
    const QStringList keys = {"version",         "class",        "type",       "exists",      "loaded",
                              "thumbnailLoaded", "modified",     "width",      "height",      "stride",
                              "sourceWidth",     "sourceHeight", "thumbWidth", "thumbHeight", "fileSize",
                              "author",          "description",  "dateTaken",  "camera",      "lens",
                              "exposure",        "rating"};
    EXPECT_EQ(json.keys().size(), keys.size());
    for (const QString& key : keys) EXPECT_TRUE(json.contains(key)) << key.toStdString();
    EXPECT_EQ(json["version"].toString(), ORVANEL_VERSION);
    EXPECT_EQ(json["class"].toString(), "JPGImage");
    EXPECT_EQ(json["type"].toString(), "jpg");
    EXPECT_TRUE(json["exists"].toBool() && json["loaded"].toBool() && json["thumbnailLoaded"].toBool());
    EXPECT_FALSE(json["modified"].toBool());
    // No limit unless asked: the whole picture.
    EXPECT_EQ(json["width"].toInt(), 1600);
    EXPECT_EQ(json["height"].toInt(), 1200);
    EXPECT_EQ(json["stride"].toInt(), 4800);
    EXPECT_EQ(json["sourceWidth"].toInt(), 1600);
    EXPECT_EQ(json["thumbWidth"].toInt(), 50);
    EXPECT_EQ(json["thumbHeight"].toInt(), 37);
    EXPECT_EQ(json["fileSize"].toInt(), int(std::filesystem::file_size(jpeg)));
    EXPECT_EQ(json["author"].toString(), "Ann");
    EXPECT_EQ(json["description"].toString(), "Lake");
}

// The tool does not link the HEIF, JPEG XL and RAW libraries: they are loaded by the first picture of theirs.
TEST_F(ToolPictureTest, PicturesOfTheLibrariesLoadedWhenNeededDecode) {
    constexpr int w = 24, h = 16;
    std::string rgb(size_t(w * h * 3), '\0');
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = char(i * 7);
    const auto* pixels = reinterpret_cast<const uint8_t*>(rgb.data());
    struct Case {
        bool have;
        const char* name;
        std::string bytes;
        int width = w, height = h;
    };
    const Case cases[] = {
        {ORVANEL_HAVE_JXL && fixture::HaveJxlEncoder(), "p.jxl",
         fixture::HaveJxlEncoder() ? fixture::EncodeJxl(pixels, w, h, {}) : std::string()},
        {ORVANEL_HAVE_HEIF && fixture::HaveHeifEncoder(false), "p.heic",
         fixture::HaveHeifEncoder(false) ? fixture::EncodeHeif(pixels, w, h, false, {}) : std::string()},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (ORVANEL_HAVE_RAW) {
        // A DNG whose full-size preview LibRaw gives: 48 x 36 (the small one for the grid is 16 x 12).
        MakeJpeg(dir.file("small.jpg"), 16, 12);
        MakeJpeg(dir.file("large.jpg"), 48, 36);
        ASSERT_TRUE(fixture::WriteCameraDng(dir.file("p.dng"), testsupport::ReadFile(dir.file("small.jpg")), 16, 12,
                                            testsupport::ReadFile(dir.file("large.jpg")), 48, 36, 1, 128, 96));
        all.push_back({true, "p.dng", testsupport::ReadFile(dir.file("p.dng")), 48, 36});
    }
    for (const Case& c : all) {
        if (!c.have) continue;
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        ASSERT_TRUE(testsupport::WriteFile(dir.file(c.name), c.bytes));
        const ToolRun run = Tool({"info", Q(dir.file(c.name))});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.json()["loaded"].toBool());
        EXPECT_EQ(run.json()["width"].toInt(), c.width);
        EXPECT_EQ(run.json()["height"].toInt(), c.height);
    }
}

TEST_F(ToolPictureTest, InfoLimits) {
    // The limit picks a reduction and is not a ceiling: 640x480 still gives 800 × 600. The last
    // limited case asks for a sixteenth of the width but stops at 1/8, the strongest reduction
    // expected here.
    struct Case {
        QStringList options;
        int width, height;
    } cases[] = {{{"--limit", "640x480"}, 800, 600},  // d = 3 decodes at 1/2
                 {{"--limit", "320x240"}, 400, 300},  // d = 5: 1/4
                 {{"--limit", "100x100"}, 200, 150},  // 1/8
                 {{"--no-limit"}, 1600, 1200},
                 {{}, 1600, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const ToolRun run = Tool(QStringList({"info", Q(jpeg)}) + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.json()["width"].toInt(), c.width);
        EXPECT_EQ(run.json()["height"].toInt(), c.height);
    }
}

TEST_F(ToolPictureTest, InfoFailures) {
    ASSERT_TRUE(testsupport::WriteFile(dir.file("broken.jpg"), "\xFF\xD8\xFF\xE0 not really"));
    ASSERT_TRUE(testsupport::WriteFile(dir.file("notes.txt"), "shopping list\n"));
    ASSERT_TRUE(testsupport::WriteFile(dir.file("notes.jpg"), "shopping list\n"));
    ASSERT_TRUE(testsupport::WriteFile(dir.file("notes.tif"), "shopping list\n"));
    struct Case {
        const char* name;
        QStringList args;
        int status;
        const char* reason = "";  // for status 1
    } cases[] = {
        {"undecodable", {"info", Q(dir.file("broken.jpg"))}, 1, "damaged or unsupported picture data"},
        {"text file", {"info", Q(dir.file("notes.txt"))}, 1, "not a picture"},
        {"text named as JPEG", {"info", Q(dir.file("notes.jpg"))}, 1, "not a JPEG picture"},
        {"text named as TIFF", {"info", Q(dir.file("notes.tif"))}, 1, "not a TIFF picture"},
        {"missing", {"info", Q(dir.file("missing.jpg"))}, 2},
        {"folder", {"info", Q(dir.path())}, 2},
        {"no file", {"info"}, 2},
        {"two files", {"info", Q(jpeg), Q(jpeg)}, 2},
        {"zero limit", {"info", Q(jpeg), "--limit", "0x480"}, 2},
        {"bad limit", {"info", Q(jpeg), "--limit", "640"}, 2},
        {"limit without size", {"info", Q(jpeg), "--limit"}, 2},
        {"unknown option", {"info", Q(jpeg), "--fast"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        ExpectOneLineMessage(run);
        if (c.status == 1) {
            // The file is there; it is the decoding that failed, and the reason says why.
            const QJsonObject json = run.json();
            EXPECT_TRUE(json["exists"].toBool(false));
            EXPECT_FALSE(json["loaded"].toBool(true));
            EXPECT_EQ(json["reason"].toString(), c.reason);
            EXPECT_EQ(json["fileSize"].toInt(), int(std::filesystem::file_size(c.args[1].toStdString())));
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        } else {
            EXPECT_TRUE(run.out.empty());
        }
    }
}

TEST_F(ToolPictureTest, TheLogIsOffUnlessItsCategoryIsSwitchedOn) {
    ASSERT_TRUE(testsupport::WriteFile(dir.file("broken.jpg"), "\xFF\xD8\xFF\xE0 not really"));
    const ToolRun quiet = Tool({"info", Q(dir.file("broken.jpg"))});
    // The run still prints its ordinary error message; only lines of the log category must be
    // absent.
    EXPECT_EQ(quiet.err.find("orvanel.core"), std::string::npos) << quiet.err;
    const ToolRun logged =
        Tool({"info", Q(dir.file("broken.jpg"))}, "orvanel.core.debug=true;orvanel.core.info=true");
    // Switching the log on must not change the outcome.
    EXPECT_EQ(logged.status, 1);
    // The decoder's own reason, and the record's line naming the file.
    EXPECT_NE(logged.err.find("orvanel.core: libjpeg:"), std::string::npos) << logged.err;
    EXPECT_NE(logged.err.find("orvanel.core: cannot decode the thumbnail of " + dir.file("broken.jpg")),
              std::string::npos)
        << logged.err;
}

TEST_F(ToolPictureTest, ConvertSavesThroughTheOutputsFormat) {
    // The class follows from the output's extension, whatever its case, as a.TIF shows. author is
    // what the convert run reports, and authorInFile is what a later info run finds in the saved
    // file.
    struct Case {
        const char* out;
        const char* className;
        QStringList options;
        const char* author;
        const char* authorInFile;
    } cases[] = {
        // The record keeps the JPEG's own texts; only a JPEG file stores them.
        {"a.bmp", "Image", {}, "Ann", ""},
        {"a.TIF", "TIFImage", {"--lzw", "off"}, "Ann", ""},
        {"a.jpeg", "JPGImage", {"--quality", "best"}, "Ann", "Ann"},
        {"b.jpg", "JPGImage", {"--author", "Bob"}, "Bob", "Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string out = dir.file(c.out);
        const ToolRun run = Tool(QStringList({"convert", Q(jpeg), Q(out), "--no-limit"}) + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        const QJsonObject json = run.json();
        EXPECT_EQ(json["class"].toString(), c.className);
        EXPECT_EQ(json["width"].toInt(), 1600);
        EXPECT_EQ(json["fileSize"].toInt(), int(std::filesystem::file_size(out)));
        EXPECT_EQ(json["author"].toString(), c.author);
        // A fresh process knows only what was stored, so the author is empty for BMP and TIFF
        // although the convert run reported it.
        const ToolRun info = Tool({"info", Q(out), "--no-limit"});
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_EQ(info.json()["sourceHeight"].toInt(), 1200);
        EXPECT_EQ(info.json()["class"].toString(), c.className);
        EXPECT_EQ(info.json()["author"].toString(), c.authorInFile);
    }
    // The b.jpg case replaced only the author; the description has to come through from the
    // source.
    EXPECT_EQ(Tool({"info", Q(dir.file("b.jpg"))}).json()["description"].toString(), "Lake");
}

TEST_F(ToolPictureTest, ConvertTurnsUprightAndKeepsTheMetadata) {
    // The program's own JPEG with an EXIF block (orientation 6, little-endian) and a profile marker.
    MakeJpeg(jpeg, 40, 20);
    std::string bytes = testsupport::ReadFile(jpeg);
    // The length is given because the block contains zero bytes, at which a plain C string would
    // end. The marker takes 2 bytes and its length field says 0x22 = 34, which counts the field
    // itself, so 36 in all.
    const std::string exif(
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "II*\0\x08\0\0\0"
        "\x01\0"
        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
        "\0\0\0\0",
        36);
    // The 18 bytes here and the 8 of the text make 26. Less the 2 of the marker that is 24, the
    // 0x18 in the length field.
    const std::string icc = std::string(
                                "\xFF\xE2\x00\x18"
                                "ICC_PROFILE\0\x01\x01",
                                18) +
                            "profile.";
    // Offset 2 is just behind the start-of-image marker, where further segments may follow.
    bytes.insert(2, exif + icc);
    ASSERT_TRUE(testsupport::WriteFile(jpeg, bytes));
    const ToolRun info = Tool({"info", Q(jpeg)});
    ASSERT_EQ(info.status, 0) << info.err;
    // Orientation 6 means a quarter turn, so the stored 40 × 20 is reported as 20 wide and 40
    // high.
    EXPECT_EQ(info.json()["width"].toInt(), 20);
    EXPECT_EQ(info.json()["sourceHeight"].toInt(), 40);
    const std::string out = dir.file("up.jpg");
    ASSERT_EQ(Tool({"convert", Q(jpeg), Q(out)}).status, 0);
    const std::string saved = testsupport::ReadFile(out);
    std::string upright = exif;
    // Skips marker and length (4), the Exif signature (6), the TIFF header (8), the entry count
    // (2) and the first 8 bytes of the entry, which gives index 28, the low byte of the
    // orientation value. The pixels are already turned, so a 6 left here would make viewers turn
    // them again.
    upright[4 + 6 + 8 + 2 + 8] = '\x01';
    EXPECT_NE(saved.find(upright), std::string::npos) << "orientation 1 in the same block";
    EXPECT_NE(saved.find(icc), std::string::npos);
    // Reading the result must not turn it a second time, which would make it 40 wide.
    EXPECT_EQ(Tool({"info", Q(out)}).json()["width"].toInt(), 20);
}

TEST_F(ToolPictureTest, ConvertLosslessTurnsWithoutEncodingAndAsksForTrim) {
    MakeJpeg(jpeg, 64, 40, "Ann");  // 40 rows: the last 8 do not fill a 16-row MCU
    const std::string out = dir.file("turned.jpg");
    const ToolRun refused = Tool({"convert", Q(jpeg), Q(out), "--op", "rotate-cw", "--lossless"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("8 pixels of the bottom edge"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(Tool({"convert", Q(jpeg), Q(out), "--op", "blur", "--lossless"}).status, 1);
    EXPECT_EQ(Tool({"convert", Q(jpeg), Q(out), "--trim"}).status, 2);
    const ToolRun trimmed = Tool({"convert", Q(jpeg), Q(out), "--op", "rotate-cw", "--lossless", "--trim"});
    ASSERT_EQ(trimmed.status, 0) << trimmed.err;
    EXPECT_EQ(trimmed.json()["width"].toInt(), 32);
    EXPECT_EQ(trimmed.json()["height"].toInt(), 64);
    EXPECT_EQ(trimmed.json()["author"].toString(), QStringLiteral("Ann"));
    // A flip moves no bottom rows.
    ASSERT_EQ(Tool({"convert", Q(jpeg), Q(out), "--op", "flip-h", "--lossless"}).status, 0);
    EXPECT_EQ(Tool({"info", Q(out)}).json()["height"].toInt(), 40);
}

TEST_F(ToolPictureTest, InfoGivesTheCamerasDataAndTheRating) {
    EXPECT_EQ(Tool({"info", Q(jpeg)}).json()["dateTaken"].toString(), "") << "none written";
    auto file = Exiv2::ImageFactory::open(jpeg);
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Nikon";
    exif["Exif.Image.Model"] = "D750";
    exif["Exif.Photo.DateTimeOriginal"] = "2023:12:24 18:00:05";
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 60);
    Exiv2::XmpData xmp;
    xmp["Xmp.xmp.Rating"] = "5";
    file->setExifData(exif);
    file->setXmpData(xmp);
    file->writeMetadata();
    const QJsonObject info = Tool({"info", Q(jpeg)}).json();
    EXPECT_EQ(info["dateTaken"].toString(), "2023-12-24T18:00:05");
    EXPECT_EQ(info["camera"].toString(), "Nikon D750");
    EXPECT_EQ(info["exposure"].toObject()["time"].toString(), "1/60 s");
    EXPECT_EQ(info["rating"].toInt(), 5);
    EXPECT_EQ(info["author"].toString(), "Ann") << "the program's own texts stay readable";
}

TEST_F(ToolPictureTest, ConvertFailuresLeaveNoOutput) {
    ASSERT_TRUE(testsupport::WriteFile(dir.file("broken.tif"), "II*\0garbage"));
    // Counted after broken.tif is written, so the inputs are included and any later increase comes
    // from the tool.
    const size_t before = FilesIn(dir.path());
    // Arguments that can be refused up front give 2, such as brightness=400. The crop is accepted
    // as an argument and fails only when applied to the picture, so it gives 1, like the input
    // that cannot be decoded.
    struct Case {
        const char* name;
        QStringList args;
        int status;
    } cases[] = {
        {"unknown format", {"convert", Q(jpeg), Q(dir.file("out.png"))}, 2},
        {"missing input", {"convert", Q(dir.file("none.jpg")), Q(dir.file("out.jpg"))}, 2},
        {"missing folder", {"convert", Q(jpeg), Q(dir.file("no/out.jpg"))}, 2},
        {"one path", {"convert", Q(jpeg)}, 2},
        {"bad quality", {"convert", Q(jpeg), Q(dir.file("out.jpg")), "--quality", "max"}, 2},
        {"bad lzw", {"convert", Q(jpeg), Q(dir.file("out.tif")), "--lzw", "yes"}, 2},
        {"op without name", {"convert", Q(jpeg), Q(dir.file("out.jpg")), "--op"}, 2},
        {"undecodable", {"convert", Q(dir.file("broken.tif")), Q(dir.file("out.jpg"))}, 1},
        {"unknown operation", {"convert", Q(jpeg), Q(dir.file("out.jpg")), "--op", "no-such-op"}, 2},
        {"bad operation argument", {"convert", Q(jpeg), Q(dir.file("out.jpg")), "--op", "brightness=400"}, 2},
        {"failed operation", {"convert", Q(jpeg), Q(dir.file("out.jpg")), "--op", "crop=5,5,5,5"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        ExpectOneLineMessage(run);
        // Unlike info, a failed convert prints no record even with status 1.
        EXPECT_TRUE(run.out.empty());
        // The count also catches temporary files under other names, not just the requested output.
        EXPECT_EQ(FilesIn(dir.path()), before);
    }
}

TEST_F(ToolPictureTest, ConvertDoesNotReplaceAReadOnlyFile) {
    const std::string out = dir.file("kept.bmp");
    ASSERT_TRUE(testsupport::WriteFile(out, "old"));
    // The folder stays writable, so replacing the file by a rename would still be possible; the
    // file's own mode has to stop the tool.
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    const ToolRun run = Tool({"convert", Q(jpeg), Q(out)});
    EXPECT_EQ(run.status, 1);
    ExpectOneLineMessage(run);
    EXPECT_EQ(testsupport::ReadFile(out), "old");
    // Only photo.jpg and kept.bmp, so no half-written copy stays behind.
    EXPECT_EQ(FilesIn(dir.path()), 2u);
}

TEST_F(ToolPictureTest, ConvertKeepsTheWholePictureUnlessALimitIsAsked) {
    const std::string whole = dir.file("whole.bmp"), reduced = dir.file("reduced.bmp");
    ASSERT_EQ(Tool({"convert", Q(jpeg), Q(whole)}).status, 0);
    const ToolRun run = Tool({"convert", Q(jpeg), Q(reduced), "--limit", "640x480"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The same reduction as in the info limits: 640x480 halves 1600 to 800.
    EXPECT_EQ(run.json()["width"].toInt(), 800);
    EXPECT_EQ(Tool({"info", Q(whole)}).json()["width"].toInt(), 1600);
    EXPECT_EQ(Tool({"info", Q(reduced)}).json()["width"].toInt(), 800);
}

// Uses no fixture, since these runs need no picture.
TEST(ToolHelpTest, VersionAndHelp) {
    const ToolRun version = Tool({"--version"});
    EXPECT_EQ(version.status, 0);
    // Compares the whole output, so any extra text around the version fails.
    EXPECT_EQ(version.out, std::string("orvanel-tool ") + ORVANEL_VERSION + "\n");
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
}

TEST(ToolHelpTest, SubcommandHelp) {
    for (const char* command : {"info", "convert"}) {
        SCOPED_TRACE(command);
        // Without a file these commands normally end with status 2; asking for help has to take
        // precedence.
        const ToolRun run = Tool({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(std::string("usage: orvanel-tool ") + command), std::string::npos);
    }
}

}  // namespace

namespace {

double MeanOf(const ToolRun& run, const char* channel) {
    return run.json()[channel].toObject()["mean"].toDouble();
}

// A picture tagged with a wide-gamut profile: --colour display and convert --to-srgb apply it the same
// way; the file's own numbers are what --colour file (the default) reports.
TEST(ToolColourTest, DisplayColoursAndToSrgbGiveTheSameTransform) {
    const QByteArray wide = colour::ProfileFromCodedColours(
        0, 4, {0.6400f, 0.3300f, 0.2100f, 0.7100f, 0.1500f, 0.0600f, 0.3127f, 0.3290f});
    if (wide.isEmpty()) GTEST_SKIP() << "no lcms2 in this build";
    testsupport::TempDir dir;
    const std::string tagged = dir.file("wide.jpg");
    QString device;
    ASSERT_TRUE(platform::fs::ToDevicePath(tagged, device));
    JPGImage image;
    image.SetLocation(platform::fs::NameOf(device), platform::fs::FolderOf(device));
    image.SetType("jpg");
    auto bitmap = platform::Bitmap::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = bitmap->Row(y) + 3 * x;
            p[0] = uint8_t(200 + y / 2), p[1] = uint8_t(60 + x), p[2] = 30;
        }
    image.m_pixels->SetPicture(std::move(bitmap));
    image.m_pixels->metadata.icc = wide;
    image.m_exists = image.m_loaded = true;
    ASSERT_TRUE(image.SavePicture());

    const ToolRun file = Tool({"histogram", Q(tagged)});
    const ToolRun shown = Tool({"histogram", Q(tagged), "--colour", "display"});
    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(shown.status, 0) << shown.err;
    double moved = 0;
    for (const char* channel : {"red", "green", "blue"}) moved += std::abs(MeanOf(shown, channel) - MeanOf(file, channel));
    EXPECT_GT(moved, 8.0);
    EXPECT_EQ(Tool({"histogram", Q(tagged), "--colour", "screen"}).status, 2);

    const std::string out = dir.file("srgb.jpg");
    ASSERT_EQ(Tool({"convert", Q(tagged), Q(out), "--to-srgb", "--quality", "best"}).status, 0);
    const ToolRun converted = Tool({"histogram", Q(out)});
    for (const char* channel : {"red", "green", "blue"})
        EXPECT_NEAR(MeanOf(converted, channel), MeanOf(shown, channel), 2.0) << channel;
    // No profile is left to apply a second time.
    const ToolRun again = Tool({"histogram", Q(out), "--colour", "display"});
    EXPECT_DOUBLE_EQ(MeanOf(again, "blue"), MeanOf(converted, "blue"));
}

}  // namespace
