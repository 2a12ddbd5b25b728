#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "platform/fs/FileSystem.h"
#include "platform/ui/ScriptedUi.h"

#include "AlbumTestSupport.h"
#include "album/AlbumSummary.h"

using namespace albumtest;

namespace {

class AlbumFileTest : public DeviceRootTest {};

// The mark FF FE FF of a 16-bit text, then a one-byte length of 0. The size sums and offsets below
// count on these four bytes.
const std::string kEmptyText = Hex("FF FE FF 00");

// The body of a picture record: name, folder and type, then two texts left empty. The class or
// object tag in front of it is the caller's to add.
std::string JpegRecord(const std::string& name) {
    return Text(name) + Text("\\P") + Text("jpg") + kEmptyText + kEmptyText;
}

// The three texts are title, description and author. With the two-byte count an empty album takes
// 3 x 4 + 2 = 14 bytes.
TEST_F(AlbumFileTest, EmptyAlbumIsThreeEmptyTextsAndACount) {
    COvViewDoc album;
    EXPECT_EQ(ToHex(Store(album)), ToHex(kEmptyText + kEmptyText + kEmptyText + Hex("00 00")));
    ExpectRoundTrip(album, "empty");
}

TEST_F(AlbumFileTest, TwoJpegPicturesGiveTheDocumentedBytes) {
    COvViewDoc album;
    album.m_title = QStringLiteral("T");
    album.GetPictures().push_back(Record("JPGImage", "a.jpg", "\\P", "jpg"));
    album.GetPictures().push_back(Record("JPGImage", "b.jpg", "\\P", "jpg"));
    // After the title, the two empty texts and the count 2, FF FF announces a new class: schema 3,
    // name length 8, then the letters of JPGImage. The second picture needs only 01 80, which is
    // class number 1 with the top bit of the word set to mark a class.
    const std::string expected = Hex("FF FE FF 01 54 00") + kEmptyText + kEmptyText + Hex("02 00") +
                                 Hex("FF FF 03 00 08 00 4A 50 47 49 6D 61 67 65") + JpegRecord("a.jpg") +
                                 Hex("01 80") + JpegRecord("b.jpg");
    EXPECT_EQ(ToHex(Store(album)), ToHex(expected));
    // The expected bytes are built with Text, so Text itself is held against literal bytes here;
    // otherwise an error in it could hide on both sides of the comparison.
    EXPECT_EQ(ToHex(Hex("FF FE FF 05 61 00 2E 00 6A 00 70 00 67 00")), ToHex(Text("a.jpg")));

    COvViewDoc read;
    ASSERT_TRUE(Load(read, expected));
    EXPECT_EQ(read.m_title, QStringLiteral("T"));
    ASSERT_EQ(read.GetPictureCount(), 2);
    const Image& b = *read.GetPictures()[1];
    EXPECT_EQ(b.m_name, QStringLiteral("b.jpg"));
    EXPECT_EQ(b.m_folder, QStringLiteral("\\P"));
    EXPECT_EQ(b.m_type, QStringLiteral("jpg"));
    // The expected name comes from the factory, so the check holds whichever class the factory
    // makes for "jpg".
    EXPECT_STREQ(b.ClassName(), Image::CreateImageForType(QStringLiteral("jpg"))->ClassName());
    ExpectRoundTrip(album, "worked-example");
}

// The texts belong to the album that was open: a new album after it starts without them.
TEST_F(AlbumFileTest, ANewAlbumStartsWithoutTheTextsOfTheLastOne) {
    COvViewDoc album;
    album.m_title = QStringLiteral("Summer trip 2024");
    album.m_albumAuthor = QStringLiteral("Ann");
    album.m_albumDescription = QStringLiteral("Sea");
    COvViewDoc read;
    ASSERT_TRUE(Load(read, Store(album)));
    ASSERT_EQ(read.m_title, album.m_title);
    ASSERT_TRUE(read.OnNewDocument());
    EXPECT_EQ(read.m_title, QString());
    EXPECT_EQ(read.m_albumAuthor, QString());
    EXPECT_EQ(read.m_albumDescription, QString());
}

// Classes and objects take their numbers from one counter that starts at 1. A new class takes a
// number and its object the next, so 2.bmp is object 4 and 3.tif object 6, while 4.jpg brings no
// new class and becomes object 7.
TEST_F(AlbumFileTest, ClassesAreNumberedInTheOrderTheyAppear) {
    COvViewDoc album;
    album.GetPictures().push_back(Record("JPGImage", "1.jpg", "", "jpg"));
    album.GetPictures().push_back(Record("Image", "2.bmp", "", "bmp"));
    album.GetPictures().push_back(Record("TIFImage", "3.tif", "", "tif"));
    album.GetPictures().push_back(Record("JPGImage", "4.jpg", "", "jpg"));
    auto record = [](const std::string& name, const std::string& type) {
        return Text(name) + kEmptyText + Text(type) + kEmptyText + kEmptyText;
    };
    // JPGImage is class 1 (object 2), Image class 3, TIFImage class 5; the last JPEG refers to class 1.
    const std::string expected = kEmptyText + kEmptyText + kEmptyText + Hex("04 00") +
                                 Hex("FF FF 03 00 08 00") + "JPGImage" + record("1.jpg", "jpg") +
                                 Hex("FF FF 02 00 05 00") + "Image" + record("2.bmp", "bmp") +
                                 Hex("FF FF 03 00 08 00") + "TIFImage" + record("3.tif", "tif") +
                                 Hex("01 80") + record("4.jpg", "jpg");
    EXPECT_EQ(ToHex(Store(album)), ToHex(expected));

    // Class 3 is Image: a reference to it makes a plain record.
    const std::string prefix = expected.substr(0, expected.size() - 2 - record("4.jpg", "jpg").size());
    // The prefix drops the last picture's two-byte tag and its record, but its count still says 4,
    // so the record appended below has to take that place.
    COvViewDoc read;
    ASSERT_TRUE(Load(read, prefix + Hex("03 80") + record("4.bmp", "bmp")));
    ASSERT_EQ(read.GetPictureCount(), 4);
    EXPECT_STREQ(read.GetPictures()[3]->ClassName(), "Image");
    EXPECT_EQ(read.GetPictures()[3]->m_name, QStringLiteral("4.bmp"));
    ExpectRoundTrip(album, "four-classes");
}

TEST_F(AlbumFileTest, TextLengthsUseTheirThreeForms) {
    struct Case {
        int length;
        const char* header;
    } cases[] = {
        {0, "FF FE FF 00"},
        {64, "FF FE FF 40"},
        {65, "FF FE FF 41"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {65533, "FF FE FF FF FD FF"},
        {65534, "FF FE FF FF FF FF FE FF 00 00"},
        {70000, "FF FE FF FF FF FF 70 11 01 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        COvViewDoc album;
        album.m_title = QString(c.length, QChar(0x263A));
        const std::string bytes = Store(album);
        const std::string header = Hex(c.header);
        EXPECT_EQ(ToHex(bytes.substr(0, header.size())), ToHex(header));
        EXPECT_EQ(bytes.size(), header.size() + 2 * size_t(c.length) + 2 * kEmptyText.size() + 2);
        COvViewDoc read;
        ASSERT_TRUE(Load(read, bytes));
        EXPECT_EQ(read.m_title, album.m_title);
    }
    COvViewDoc album;
    album.m_title = QString(255, QLatin1Char('t'));
    ExpectRoundTrip(album, "title-255");
}

TEST_F(AlbumFileTest, PictureCountsAndClassNumbersBeyondSixteenBits) {
    COvViewDoc album;
    // 32767 JPEG objects put the TIFF class at number 32769, beyond the 15 bits of a short class tag.
    for (int i = 0; i < 32767; ++i)
        album.AddPicture(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("\\F"), "jpg");
    album.GetPictures().push_back(Record("TIFImage", "x.tif", "\\F", "tif"));
    album.GetPictures().push_back(Record("TIFImage", "y.tif", "\\F", "tif"));
    std::string bytes = Store(album);
    const std::string tail = Text("y.tif") + Text("\\F") + Text("tif") + kEmptyText + kEmptyText;
    // The record of y.tif ends the file, so its long tag is the six bytes just before the tail.
    const size_t objectTag = bytes.size() - tail.size() - 6;
    // The word 7FFF says that a four-byte tag follows. Here that is 80008001 in hex: the top bit
    // marks a class, and the remaining 8001 is 32769, the TIFF class.
    EXPECT_EQ(ToHex(bytes.substr(objectTag, 6)), ToHex(Hex("FF 7F 01 80 00 80")));
    COvViewDoc read;
    ASSERT_TRUE(Load(read, bytes));
    ASSERT_EQ(read.GetPictureCount(), 32769);
    EXPECT_EQ(read.GetPictures()[32768]->m_name, QStringLiteral("y.tif"));
    EXPECT_STREQ(read.GetPictures()[32768]->ClassName(), Image::CreateImageForType("tif")->ClassName());

    COvViewDoc many;
    // 65534 is the largest count that fits the two-byte form, since FF FF is the sign that a
    // four-byte count follows. The album is kept between the rounds, so the second one adds a
    // single picture.
    for (int n : {65534, 65535}) {
        while (many.GetPictureCount() < n)
            many.AddPicture(QStringLiteral("a.gif"), QStringLiteral("\\F"), "gif");
        const std::string stored = Store(many);
        // This album has no title, description or author, so the count starts at byte 12, right
        // after three empty texts.
        const std::string count = stored.substr(3 * kEmptyText.size(), n < 65535 ? 2 : 6);
        EXPECT_EQ(ToHex(count), n < 65535 ? "FE FF" : "FF FF FF FF 00 00");
        COvViewDoc again;
        ASSERT_TRUE(Load(again, stored));
        EXPECT_EQ(again.GetPictureCount(), n);
    }
    ExpectRoundTrip(many, "count-65535");
}

TEST_F(AlbumFileTest, ReadsWhatThisProgramNeverWrites) {
    // An 8-bit text has no mark, just a one-byte length and its characters. The helper suits texts
    // shorter than 255 bytes, as FF in the length's place introduces a longer form.
    auto eight = [](const std::string& s) { return std::string(1, char(s.size())) + s; };
    auto plainRecord = [&](const std::string& name) {
        return eight(name) + eight("\\P") + eight("bmp") + eight("") + eight("");
    };
    // The count in the bytes is the number of entries, not of pictures: the null entry, 00 00, is
    // counted but adds no picture, so 2 entries give 1. In the long forms 7FFF comes first, then
    // 80000001 for class 1 or 00000002 for object 2.
    struct Case {
        const char* what;
        std::string bytes;
        int pictures;
    } cases[] = {
        {"schema 1 from an older version",
         kEmptyText + kEmptyText + kEmptyText + Hex("01 00 FF FF 01 00 05 00") + "Image" +
             plainRecord("old.bmp"),
         1},
        {"a null entry",
         kEmptyText + kEmptyText + kEmptyText + Hex("02 00 00 00 FF FF 02 00 05 00") + "Image" +
             plainRecord("a.bmp"),
         1},
        // Object 2 again: the album gets its own copy of the record.
        {"a reference to an object",
         kEmptyText + kEmptyText + kEmptyText + Hex("02 00 FF FF 02 00 05 00") + "Image" +
             plainRecord("a.bmp") + Hex("02 00"),
         2},
        {"the long object and class tags",
         kEmptyText + kEmptyText + kEmptyText + Hex("03 00 FF FF 02 00 05 00") + "Image" +
             plainRecord("a.bmp") + Hex("FF 7F 01 00 00 80") + plainRecord("b.bmp") +
             Hex("FF 7F 02 00 00 00"),
         3},
        {"a long count",
         kEmptyText + kEmptyText + kEmptyText + Hex("FF FF 01 00 00 00 FF FF 02 00 05 00") + "Image" +
             plainRecord("a.bmp"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COvViewDoc album;
        QString error;
        ASSERT_TRUE(Load(album, c.bytes, &error)) << error.toStdString();
        ASSERT_EQ(album.GetPictureCount(), c.pictures);
        EXPECT_EQ(album.GetPictures()[0]->m_folder, QStringLiteral("\\P"));
        EXPECT_EQ(album.GetPictures()[0]->m_type, QStringLiteral("bmp"));
        // Renaming the first picture shows whether a repeated object was really copied: in the
        // case with two pictures the second must still be called a.bmp. A shared record would show
        // the new name there too.
        album.GetPictures()[0]->m_name = QStringLiteral("changed");
        if (c.pictures == 2) {
            EXPECT_EQ(album.GetPictures()[1]->m_name, QStringLiteral("a.bmp"));
        }
    }
}

TEST_F(AlbumFileTest, EightBitTextsAreWindows1252) {
    // The title is 8-bit with length 3. The description has the longer 8-bit form, FF and then
    // 0104 in hex, which is 260. The author is a 16-bit text, so one file may mix the two kinds.
    const std::string bytes =
        Hex("03") + "\x80\xE9\x9D" + Hex("FF 04 01") + std::string(260, 'x') + kEmptyText + Hex("00 00");
    COvViewDoc album;
    ASSERT_TRUE(Load(album, bytes));
    // 80 becomes the euro sign and E9 an accented e. 9D has no printable character in this code
    // page and comes through as the control code of the same number.
    EXPECT_EQ(album.m_title, QString::fromUtf16(u"\u20AC\u00E9\u009D"));
    EXPECT_EQ(album.m_albumDescription, QString(260, QLatin1Char('x')));
    EXPECT_TRUE(album.m_albumAuthor.isEmpty());
}

TEST_F(AlbumFileTest, DamagedFilesFailAndLeaveTheOpenAlbumAlone) {
    const std::string head = kEmptyText + kEmptyText + kEmptyText;
    const std::string record = Text("a.jpg") + Text("\\P") + Text("jpg") + kEmptyText + kEmptyText;
    const std::string good = head + Hex("01 00 FF FF 03 00 08 00") + "JPGImage" + record;
    // The reason is a piece of the expected message, so each case must fail at its own check and
    // not just somewhere. The picture file, for example, starts with 89, which reads as an 8-bit
    // text of 137 characters with only 15 bytes left. The count 7FFFFFFF is turned down by
    // comparing it with the size of the file.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"an empty file", "", "ends early"},
        {"another class", head + Hex("01 00 FF FF 01 00 07 00") + "CObject" + record, "unknown class"},
        {"a class name longer than the file", head + Hex("01 00 FF FF 01 00 FF 7F") + "JPG", "ends early"},
        {"a class not yet read", head + Hex("01 00 01 80") + record, "class 1"},
        {"a class number that is an object",
         head + Hex("02 00 FF FF 03 00 08 00") + "JPGImage" + record + Hex("02 80") + record, "class 2"},
        {"an object not yet read", head + Hex("01 00 05 00"), "object 5"},
        {"an object number that is a class",
         head + Hex("02 00 FF FF 03 00 08 00") + "JPGImage" + record + Hex("01 00"), "object 1"},
        {"a count larger than the file", head + Hex("FF FF FF FF FF 7F"), "more than the file"},
        {"a text longer than the file", Hex("FF FE FF FF FF FF FF FF FF 0F") + "ab", "longer than the rest"},
        {"an 8-bit text longer than the file", Hex("FF 00 10") + "ab", "longer than the rest"},
        {"a picture file", Hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52"), "longer than the rest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COvViewDoc album;
        ASSERT_TRUE(Load(album, good));
        // The title is changed after the good load, so the checks below can tell an untouched
        // album from one that was emptied or read again.
        album.m_title = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(Load(album, c.bytes, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(album.m_title, QStringLiteral("kept"));
        ASSERT_EQ(album.GetPictureCount(), 1);
        EXPECT_EQ(album.GetPictures()[0]->m_name, QStringLiteral("a.jpg"));
    }
    // Every shorter piece of a good file ends early.
    for (size_t n = 0; n < good.size(); ++n) {
        COvViewDoc album;
        // This includes the cut of a single byte: the record's last empty text then has its mark
        // but no length.
        EXPECT_FALSE(Load(album, good.substr(0, n))) << n;
    }
}

TEST_F(AlbumFileTest, BytesAfterTheLastPictureAreIgnored) {
    const std::string head = kEmptyText + kEmptyText + kEmptyText;
    const std::string record = Text("a.jpg") + Text("\\P") + Text("jpg") + kEmptyText + kEmptyText;
    const std::string good = head + Hex("01 00 FF FF 03 00 08 00") + "JPGImage" + record;
    // The stored count of 1 ends the reading, not the end of the file. The FF FF tail would look
    // like the start of a new class to a reader that went on.
    for (const std::string& tail : {std::string("x"), std::string(70000, '\0'), Hex("FF FF FF FF")}) {
        COvViewDoc album;
        ASSERT_TRUE(Load(album, good + tail)) << tail.size();
        ASSERT_EQ(album.GetPictureCount(), 1);
        EXPECT_EQ(album.GetPictures()[0]->m_name, QStringLiteral("a.jpg"));
    }
}

TEST_F(AlbumFileTest, OpeningTestsWhichPicturesExist) {
    MakeFile("P/there.jpg");
    MakeFolder("P/folder.jpg");
    COvViewDoc album;
    for (const char* name : {"there.jpg", "folder.jpg", "moved.jpg"})
        album.AddPicture(name, QStringLiteral("\\P"), "jpg");
    album.AddPicture(QStringLiteral("gone.jpg"), QStringLiteral("\\Elsewhere"), "jpg");
    album.GetPictures()[2]->m_description = QStringLiteral("still described");
    ASSERT_TRUE(album.OnSaveDocument(Device("a.alb")));
    // In the order the pictures were added. A folder of the right name counts as existing;
    // moved.jpg has not been made yet, and the folder of gone.jpg is never made.
    const bool afterSave[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(album.GetPictures()[size_t(i)]->m_exists, afterSave[i]) << i;

    MakeFile("P/moved.jpg");
    // One file appears and another goes between saving and opening, so flags carried over from the
    // save would be wrong for both.
    std::filesystem::remove(Host("P/there.jpg"));
    COvViewDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Device("a.alb")));
    const bool afterOpen[] = {false, true, true, false};
    ASSERT_EQ(opened.GetPictureCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(opened.GetPictures()[size_t(i)]->m_exists, afterOpen[i]) << i;
    // A missing picture keeps its place in the album, and the texts of its record come back
    // whether or not the file is there.
    EXPECT_EQ(opened.GetPictures()[2]->m_description, QStringLiteral("still described"));
    EXPECT_EQ(opened.GetPictures()[0]->m_name, QStringLiteral("there.jpg"));
    EXPECT_EQ(opened.GetPathName(), Device("a.alb"));
    EXPECT_FALSE(opened.IsModified());
    ExpectRoundTrip(opened, "missing-pictures");
}

TEST_F(AlbumFileTest, NamesTheMappingTreatsSpeciallyStillGetTheirAnswer) {
    MakeFile("P/a.jpg");
    COvViewDoc album;
    // What counts is the path that folder and name form together. A trailing backslash on the
    // folder does no harm, and a name may bring its own folder, but a folder without the leading
    // backslash or a path with ".." gets false. An empty name stands for the folder itself, which
    // exists.
    struct Case {
        const char* name;
        const char* folder;
        bool exists;
    } cases[] = {
        {"a.jpg", "\\P\\", true},     {"..", "\\P", false}, {"P\\a.jpg", "", true},
        {"a.jpg", "P", false},        {"", "\\P", true},    {"a.jpg", "\\P\\..", false},
        {"roundtrip.alb", "", false},
    };
    for (const Case& c : cases) album.AddPicture(c.name, c.folder, "jpg");
    Store(album);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(album.GetPictures()[i]->m_exists, cases[i].exists)
            << cases[i].name << " in " << cases[i].folder;
    }
}

// The flags must agree with one GetAttributes call per path, also for folders, links and odd names
// mixed in among the plain files of a single folder.
TEST_F(AlbumFileTest, ManyPicturesOfOneFolderGetTheAnswersOfSingleLookups) {
    for (int i = 0; i < 100; ++i) MakeFile("P/p" + std::to_string(i) + ".jpg");
    MakeFolder("P/sub.jpg");
    std::filesystem::create_symlink(Host("P/p1.jpg"), Host("P/link.jpg"));
    // The target does not exist, so this link counts as absent, while link.jpg, which leads to
    // p1.jpg, counts as present.
    std::filesystem::create_symlink(Host("P/nothing.jpg"), Host("P/dangling.jpg"));
    COvViewDoc album;
    for (int i = 0; i < 90; ++i)
        album.AddPicture(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("\\P"), "jpg");
    // Five of these eight are absent: P1.JPG differs from p1.jpg in letter case, p100.jpg is one
    // past the last file made, the link dangles, and ".." and a path below sub.jpg find nothing.
    for (const char* name :
         {"P1.JPG", "p100.jpg", "sub.jpg", "link.jpg", "dangling.jpg", "", "..", "sub.jpg\\x"})
        album.AddPicture(name, QStringLiteral("\\P"), "jpg");
    Store(album);
    int present = 0;
    for (const auto& p : album.GetPictures()) {
        const bool single = platform::fs::GetAttributes(p->GetPath()) != platform::fs::kInvalidAttributes;
        EXPECT_EQ(p->m_exists, single) << p->m_name.toStdString();
        present += p->m_exists;
    }
    // The fixed total guards against both ways of asking being wrong alike, which the comparison
    // in the loop would let pass.
    EXPECT_EQ(present, 90 + 3);  // sub.jpg, link.jpg and the folder itself for ""
}

TEST_F(AlbumFileTest, OpenFailuresKeepTheAlbumItsPathAndFlag) {
    MakeFile("bad.alb", "not an album");
    MakeFolder("folder.alb");
    COvViewDoc album;
    album.AddPicture(QStringLiteral("a.jpg"), QStringLiteral("\\P"), "jpg");
    ASSERT_TRUE(album.OnSaveDocument(Device("good.alb")));
    // Set after the successful save, so that a failed open which cleared the flag would be noticed
    // below.
    album.SetModifiedFlag(true);
    // Three different failures: a file with the wrong contents, a folder in place of a file, and
    // no file at all. The message has to name the path that was asked for, not the album still
    // open.
    for (const char* path : {"bad.alb", "folder.alb", "missing.alb"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(album.OnOpenDocument(Device(path)));
        EXPECT_TRUE(album.LastErrorMessage().contains(QLatin1String(path)))
            << album.LastErrorMessage().toStdString();
        EXPECT_EQ(album.GetPathName(), Device("good.alb"));
        EXPECT_TRUE(album.IsModified());
        EXPECT_EQ(album.GetPictureCount(), 1);
    }
}

TEST_F(AlbumFileTest, FailedSaveLeavesThePreviousFile) {
    COvViewDoc album;
    album.m_title = QStringLiteral("first");
    ASSERT_TRUE(album.OnSaveDocument(Device("a.alb")));
    const std::string before = testsupport::ReadFile(Host("a.alb"));
    album.m_title = QStringLiteral("second");
    album.SetModifiedFlag(true);
    ::chmod(Host("a.alb").c_str(), 0444);
    // Only the file is read-only; its folder would still let another file be renamed over it. The
    // save therefore has to respect the file's own permission to fail here.
    EXPECT_FALSE(album.OnSaveDocument(Device("a.alb")));
    EXPECT_FALSE(album.OnSaveDocument(Device("no such folder\\b.alb")));
    EXPECT_FALSE(album.LastErrorMessage().isEmpty());
    EXPECT_TRUE(album.IsModified());
    EXPECT_EQ(testsupport::ReadFile(Host("a.alb")), before);
    // a.alb must be the only entry left in the root after both failed saves.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root.path()), {}), 1)
        << "no temporary file left";
}

// A big album goes to its file in pieces while it is stored: the file holds the same bytes, and a write
// that fails on the way (here a file-size limit, which needs no root) names its cause and keeps the old file.
TEST_F(AlbumFileTest, ABigAlbumIsWrittenAsItIsStoredAndAFailedWriteKeepsTheOldFile) {
    COvViewDoc album;
    for (int i = 0; i < 30000; ++i)
        album.AddPicture(QStringLiteral("picture number %1 of a long series.jpg").arg(i), QStringLiteral("\\P"),
                         QStringLiteral("jpg"));
    const std::string expected = Store(album);
    ASSERT_GT(expected.size(), size_t(3) << 20);
    ASSERT_TRUE(album.OnSaveDocument(Device("big.alb")));
    EXPECT_TRUE(testsupport::ReadFile(Host("big.alb")) == expected);

    struct rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit limited = before;
    limited.rlim_cur = 2 << 20;
    void (*const oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    album.m_title = QStringLiteral("changed");
    const bool saved = album.OnSaveDocument(Device("big.alb"));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(album.LastErrorMessage().indexOf(QStringLiteral("EFBIG")), -1)
        << album.LastErrorMessage().toStdString();
    EXPECT_TRUE(testsupport::ReadFile(Host("big.alb")) == expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root.path()), {}), 1)
        << "no temporary file left";
}

TEST_F(AlbumFileTest, TheSaveQuestionBeforeAnAlbumIsReplaced) {
    using Answer = platform::ui::Answer;
    // result is what SaveModified returns: true lets the caller go on and replace the album, false
    // makes it stay. Cancelling the file dialog after a Yes counts as a cancel, so it gives false
    // as well.
    struct Case {
        const char* what;
        bool modified, hasPath;
        Answer answer;
        const char* dialogPath;
        bool result, asked, written;
    } cases[] = {
        {"not modified", false, true, Answer::Yes, "", true, false, false},
        {"no", true, true, Answer::No, "", true, true, false},
        {"cancel", true, true, Answer::Cancel, "", false, true, false},
        {"yes", true, true, Answer::Yes, "", true, true, true},
        {"yes, never saved, name given", true, false, Answer::Yes, "new.alb", true, true, true},
        {"yes, never saved, dialog cancelled", true, false, Answer::Yes, "", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files written in an earlier round would make the check for a written file succeed
        // wrongly.
        std::filesystem::remove(Host("old.alb"));
        std::filesystem::remove(Host("new.alb"));
        platform::ui::ScriptedUi ui;
        if (c.modified) ui.QueueAnswer(c.answer);
        // An empty path plays the part of a cancelled dialog. It is queued in every case, and the
        // count of SaveFile calls below tells whether the dialog was opened at all.
        ui.QueueSaveFile(*c.dialogPath ? Device(c.dialogPath) : QString());
        platform::ui::SetUi(&ui);
        COvViewDoc album;
        album.m_title = QStringLiteral("t");
        if (c.hasPath) album.SetPathName(Device("old.alb"));
        album.SetModifiedFlag(c.modified);
        EXPECT_EQ(album.SaveModified(), c.result);
        // The scripted UI is local to this round, so it is taken out again before it is destroyed.
        platform::ui::SetUi(nullptr);
        EXPECT_EQ(!ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).empty(), c.asked);
        const bool written = std::filesystem::exists(Host(c.hasPath ? "old.alb" : "new.alb"));
        EXPECT_EQ(written, c.written);
        // Only a real save clears the flag: after No the caller may go on, yet the album still
        // counts as modified.
        EXPECT_EQ(album.IsModified(), c.modified && !c.written);
        // The dialog is due once at most: the album has no path, the question was asked and the
        // answer was Yes.
        EXPECT_EQ(int(ui.callsOf(platform::ui::ScriptedUi::Kind::SaveFile).size()),
                  c.hasPath ? 0 : int(c.asked && c.answer == Answer::Yes));
    }
}

// Hostile inputs, each named after the fault it provokes in a careless reader: they either fail with a
// reason or give an album that holds no record twice and writes and reads back the same.
TEST_F(AlbumFileTest, HostileInputsFromTheDataFolder) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ALBUM_TEST_DATA)) {
        SCOPED_TRACE(entry.path().filename().string());
        COvViewDoc album;
        QString error;
        const bool ok = Load(album, testsupport::ReadFile(entry.path().string()), &error);
        // Success and an empty message must go together, so no failure goes without a reason and
        // no good load leaves one behind.
        EXPECT_EQ(ok, error.isEmpty());
        for (size_t i = 0; ok && i < album.GetPictures().size(); ++i) {
            ASSERT_NE(album.GetPictures()[i], nullptr);
            // Compares the addresses of each pair of records, since two entries sharing one record
            // would change together.
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(album.GetPictures()[i].get(), album.GetPictures()[j].get());
        }
        if (ok) ExpectRoundTrip(album, "fixed-" + entry.path().stem().string());
        ++checked;
    }
    // Without this an empty data folder would pass with nothing tested.
    EXPECT_GE(checked, 4);
}

}  // namespace

namespace {

// A list of albums reads the title and the count from the file's head alone, and quietly gives up on
// a file that is none.
TEST_F(AlbumFileTest, ASummaryReadsTheTitleAndCountOfTheHead) {
    COvViewDoc album;
    album.m_title = QStringLiteral("Summer trip");
    album.GetPictures().push_back(Record("JPGImage", "a.jpg", "\\P", "jpg"));
    album.GetPictures().push_back(Record("JPGImage", "b.jpg", "\\P", "jpg"));
    const std::string bytes = Store(album);
    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"album", bytes, true},
        {"its head alone", bytes.substr(0, bytes.find(Hex("FF FF 03 00"))), true},
        {"cut in its title", bytes.substr(0, 6), false},
        {"no album", "JFIF and more", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Host(std::string(c.name) + ".alb");
        testsupport::WriteFile(path, c.bytes);
        AlbumSummary summary;
        ASSERT_EQ(ReadAlbumSummary(path, summary), c.read);
        if (!c.read) continue;
        EXPECT_EQ(summary.title, QStringLiteral("Summer trip"));
        EXPECT_EQ(summary.pictureCount, 2u);
    }
    AlbumSummary none;
    EXPECT_FALSE(ReadAlbumSummary(Host("missing.alb"), none));
}

}  // namespace
