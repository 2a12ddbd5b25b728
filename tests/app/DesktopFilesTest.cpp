/*
 * Compares the files that describe the program to the desktop with the constants and string tables
 * of the program itself, so that the two can't drift apart. The desktop entry is read into a flat
 * key map, the MIME type and metainfo XML into a multimap of element texts and attributes, and
 * each test looks up single keys there. The album type is also held against albums that the test
 * saves in a sandbox.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include "AppFixture.h"
#include "ProgramIdentity.h"
#include "album/OvViewDoc.h"
#include "platform/fs/DevicePaths.h"
#include "res/Strings.h"
#include "settings/FileTypes.h"

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    // A file that can't be opened fails the test but doesn't stop it: the caller gets an empty
    // array and its own checks fail as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The macro is a string literal, and the compiler joins the slash to it.
const QString kSources = QStringLiteral(ORVANEL_DESKTOP_SOURCES "/");

// The [Desktop Entry] group as key -> value.
QMap<QString, QString> DesktopEntry() {
    QMap<QString, QString> keys;
    for (const QString& line :
         QString::fromUtf8(Read(kSources + filetypes::kDesktopId + ".desktop")).split('\n')) {
        // Split at the first '=' only, so a value may contain more of them. Lines without one,
        // such as the group header, and lines that start with one are passed over; a repeated key
        // keeps its last value.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// Every element's text and attributes, keyed "element" and "element@attribute", in document order.
// Translated elements (xml:lang) are left out.
QMultiMap<QString, QString> XmlValues(const QByteArray& xml) {
    QMultiMap<QString, QString> values;
    QStringList open;  // the element names down to the current one; "" for a translated one
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                const QString name = reader.name().toString();
                const bool translated = reader.attributes().hasAttribute(QStringLiteral("xml:lang"));
                if (!translated)
                    for (const QXmlStreamAttribute& a : reader.attributes())
                        values.insert(name + '@' + a.qualifiedName().toString(), a.value().toString());
                // A translated element is pushed as well, under an empty name, so that each end
                // tag has exactly one name to remove.
                open << (translated ? QString() : name);
                break;
            }
            case QXmlStreamReader::EndElement:
                open.removeLast();
                break;
            case QXmlStreamReader::Characters:
                // Text counts for the innermost element only, and an empty name anywhere on the
                // stack drops it: text in an untranslated child of a translated element is left
                // out too.
                if (!reader.isWhitespace() && !open.isEmpty() && !open.last().isEmpty() &&
                    !open.contains(QString()))
                    values.insert(open.last(), reader.text().toString().trimmed());
                break;
            default:
                break;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return values;
}

TEST(DesktopFilesTest, TheEntryNamesTheIdTypesAndTextsOfTheProgram) {
    const QMap<QString, QString> entry = DesktopEntry();
    EXPECT_EQ(entry["Exec"], "orvanel %F");
    EXPECT_EQ(entry["Icon"], filetypes::kDesktopId);
    // The list in the entry ends with a separator: join() turns a and b into "a;b", and the last
    // ';' has to be added.
    EXPECT_EQ(entry["MimeType"], filetypes::kEntryMimeTypes.join(';') + ';');
    EXPECT_EQ(entry["Categories"], "Graphics;Viewer;Photography;");
    // The build folder's entry takes its texts from the string tables: both say the same.
    EXPECT_EQ(entry["GenericName"], res::LoadString(61800, res::Language::English));
    EXPECT_EQ(entry["GenericName[fr]"], res::LoadString(61800, res::Language::French));
    EXPECT_EQ(entry["Comment"], res::LoadString(61801, res::Language::English));
    EXPECT_EQ(entry["Comment[fr]"], res::LoadString(61801, res::Language::French));
}

TEST(DesktopFilesTest, TheAlbumTypeMatchesTheAlbumsThemselves) {
    const QMultiMap<QString, QString> mime = XmlValues(Read(kSources + filetypes::kDesktopId + ".xml"));
    // values() compares the whole list, so a second mime-type element in the file would fail here.
    EXPECT_EQ(mime.values("mime-type@type"), QStringList{filetypes::kAlbumMimeType});
    EXPECT_EQ(mime.value("glob@pattern"), "*.alb");
    // Icon names can't hold a slash, so the type's '/' becomes '-': a/b is looked up as a-b.
    EXPECT_EQ(mime.value("icon@name"), QString(filetypes::kAlbumMimeType).replace('/', '-'));
    EXPECT_EQ(mime.value("comment"), res::LoadString(61803, res::Language::English));

    // The magic is what every album file starts with, an empty one included.
    const QString value = mime.value("match@value");
    QByteArray magic;
    // Each byte takes four characters of the text, two to skip and two hex digits. The 12
    // characters \xff\xfe\xff give i = 0, 4 and 8, and mid(i + 2, 2) reads ff, fe and ff.
    for (qsizetype i = 0; i + 3 < value.size() + 1; i += 4)
        magic += char(value.mid(i + 2, 2).toInt(nullptr, 16));
    // Stops the test on a mismatch: every file starts with an empty magic, so the checks in the
    // loop below would pass without showing anything.
    ASSERT_EQ(magic, QByteArray("\xff\xfe\xff"));
    apptest::Sandbox box;
    platform::fs::DeviceConfig config;
    config.deviceRoot = box.root();
    platform::fs::Configure(config);
    // An album without a title and one with a title both have to begin with the magic, so it can't
    // depend on the text that is stored.
    for (const QString& title : {QString(), QStringLiteral("Trip")}) {
        COvViewDoc album;
        album.m_title = title;
        ASSERT_TRUE(album.OnSaveDocument(QStringLiteral("\\a.alb")));
        EXPECT_TRUE(Read(box.Host(QStringLiteral("a.alb"))).startsWith(magic));
    }
    platform::fs::Configure(platform::fs::DeviceConfig());
}

TEST(DesktopFilesTest, TheMetainfoNamesTheSameProgram) {
    const QMultiMap<QString, QString> info = XmlValues(Read(QStringLiteral(ORVANEL_METAINFO)));
    EXPECT_EQ(info.value("id"), filetypes::kDesktopId);
    EXPECT_EQ(info.value("launchable"), filetypes::kDesktopId + ".desktop");
    EXPECT_EQ(info.values("mediatype"), QStringList{filetypes::kAlbumMimeType});
    EXPECT_EQ(info.value("release@version"), ORVANEL_VERSION);
    // The metainfo names more than one binary, so each is looked for in the list instead of
    // comparing a single value.
    EXPECT_TRUE(info.values("binary").contains("orvanel"));
    EXPECT_TRUE(info.values("binary").contains("orvanel-tool"));
    EXPECT_EQ(info.value("summary"), res::LoadString(61801, res::Language::English));
    EXPECT_EQ(info.value("content_rating@type"), "oars-1.1");
}

}  // namespace
