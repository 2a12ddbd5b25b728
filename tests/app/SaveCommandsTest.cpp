#include <tiffio.h>

#include <QFile>
#include <QImage>
#include <map>

#include "CommandsTestSupport.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "core/CodecSettings.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "core/ops/Rotate.h"
#include "platform/fs/FileSystem.h"
#include "res/CommandIds.h"
#include "support/TestSupport.h"

using platform::ui::Icon;
using platform::ui::ScriptedUi;

namespace {

// A 1 x 1 GIF: there is no GIF writer to make one.
const char kGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00"
    "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

// Writes two black RGB pages of 8 x 4 pixels. The function returns nothing because ASSERT_NE
// leaves it with a plain return, so a caller does not learn here that opening failed.
void WriteTwoPageTiff(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    for (int page = 0; page < 2; ++page) {
        const uint32_t w = 8, h = 4;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // One strip holds the whole page, so the four scan lines written below fill it.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
        uint8_t row[3 * 8] = {};
        for (uint32_t y = 0; y < h; ++y) TIFFWriteScanline(tif, row, y, 0);
        // Ends the page and begins an empty one. The tags do not carry over, which is why they are
        // set inside the loop.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

class SaveCommands : public apptest::CommandsFixture {
protected:
    // The album's current picture p0 decoded and turned, so that a save has something to write.
    Image& EditedCurrent() {
        // The turn works on decoded pixels, so loading has to come first.
        EXPECT_TRUE(Album().EnsurePictureLoaded(Album().m_current));
        Image& picture = *Album().GetCurrentPicture();
        // Marks the picture as modified and makes 64 x 48 into 48 x 64, the size the tests later
        // look for in the saved files.
        EXPECT_TRUE(RotateClockwise(picture));
        return picture;
    }
    // Without a message this gives an empty text, so that a comparison fails instead of reading
    // the end of an empty list.
    QString LastText() const { return Messages().empty() ? QString() : Messages().back().text; }
};

TEST_F(SaveCommands, SaveAsTiffReplacesTheAlbumEntryAndKeepsTheOldFile) {
    OpenPictures(3, 64, 48);
    Image& old = EditedCurrent();
    // The address is noted now because a successful Save As puts a new object in the album; the
    // old reference is not used after the command.
    const uint8_t* bits = old.m_pixels->bits;
    const auto before = Files();
    // The second value is the number of the chosen filter. In these tests 1 goes with JPEG, 2 with
    // TIFF and 3 with BMP.
    ui.QueueSaveFile(QStringLiteral("\\Pics\\copy.tif"), 2);
    Run(res::ID_SAVE_IMAGE_AS);

    const auto dialogs = ui.callsOf(ScriptedUi::Kind::SaveFile);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].options.initialName, QStringLiteral("p0.jpg"));
    EXPECT_EQ(dialogs[0].options.initialFolder, QStringLiteral("\\Pics"));
    EXPECT_EQ(dialogs[0].options.defaultExtension, QStringLiteral("JPG"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("Picture Saved."));
    EXPECT_EQ(Messages()[0].icon, Icon::Information);

    Image& now = *Album().GetCurrentPicture();
    EXPECT_STREQ(now.ClassName(), "TIFImage");
    EXPECT_EQ(now.GetName(), QStringLiteral("copy.tif"));
    EXPECT_EQ(now.GetFolder(), QStringLiteral("\\Pics"));
    EXPECT_EQ(now.GetType(), QStringLiteral("tif"));
    EXPECT_EQ(now.m_pixels->bits, bits);  // the edited pixels moved over, not copied
    EXPECT_EQ(now.m_pixels->width, 48);
    EXPECT_FALSE(now.m_modified);
    EXPECT_EQ(Album().GetPictureCount(), 3);
    EXPECT_FALSE(Album().IsModified());
    // One new file and no other change: p0.jpg keeps its content although the album no longer
    // points to it.
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"+copy.tif"});
    EXPECT_EQ(QImage(box.Host("Pics/copy.tif")).size(), QSize(48, 64));
}

// The album entry that becomes the new file is the one the dialog was opened for.
TEST_F(SaveCommands, SaveAsReplacesThePictureItWasOpenedFor) {
    OpenPictures(3, 64, 48);
    EditedCurrent();
    apptest::ChangingUi changing;
    changing.underIt = [this] { Album().m_current = 2; };
    platform::ui::SetUi(&changing);
    changing.QueueSaveFile(QStringLiteral("\\Pics\\copy.tif"), 2);
    Run(res::ID_SAVE_IMAGE_AS);
    platform::ui::SetUi(&ui);
    EXPECT_EQ(Album().GetPictures()[0]->GetName(), QStringLiteral("copy.tif"));
    EXPECT_EQ(Album().GetPictures()[2]->GetName(), QStringLiteral("p2.jpg"));
}

TEST_F(SaveCommands, SaveAsRefusesANameThatDisagreesWithTheFilter) {
    OpenPictures(1, 64, 48);
    Image& old = EditedCurrent();
    const auto before = Files();
    // Each name here has an ending that does not belong to its filter; .gif belongs to none of the
    // three.
    struct Case {
        const char* path;
        int filter;
    } cases[] = {{"\\Pics\\x.jpg", 3}, {"\\Pics\\x.jpg", 2}, {"\\Pics\\x.bmp", 1}, {"\\Pics\\x.gif", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui.QueueSaveFile(QString::fromUtf8(c.path), c.filter);
        Run(res::ID_SAVE_IMAGE_AS);
        EXPECT_EQ(LastText(), QStringLiteral("Could not save picture!"));
        EXPECT_EQ(Messages().back().icon, Icon::Warning);
        // A successful save moves the pixels to a new entry. After a refusal the same object must
        // still be in place with its pixels and its edit.
        EXPECT_EQ(Album().GetCurrentPicture(), &old);
        EXPECT_TRUE(old.m_loaded && old.m_modified);
        EXPECT_NE(old.m_pixels->bits, nullptr);
    }
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
}

TEST_F(SaveCommands, SaveAsAddsTheFiltersExtensionAndAsksBeforeReplacing) {
    OpenPictures(2, 64, 48);
    EditedCurrent();
    auto before = Files();
    // The name has no ending, so filter 3 supplies .bmp.
    ui.QueueSaveFile(QStringLiteral("\\Pics\\plain"), 3);
    Run(res::ID_SAVE_IMAGE_AS);
    EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
    EXPECT_EQ(Album().GetCurrentPicture()->GetName(), QStringLiteral("plain.bmp"));
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"+plain.bmp"});

    // Over p1.jpg: "No" keeps it, "Yes" replaces it.
    before = Files();
    ui.QueueSaveFile(QStringLiteral("\\Pics\\p1.jpg"), 1);
    // Two things are asked in this run: the dialog takes the path and the question about replacing
    // takes this answer.
    ui.QueueAnswer(platform::ui::Answer::No);
    Run(res::ID_SAVE_IMAGE_AS);
    EXPECT_EQ(Messages().back().buttons, platform::ui::Buttons::YesNo);
    EXPECT_TRUE(Messages().back().text.startsWith(QStringLiteral("p1.jpg already exists.")));
    // The entry still carries the name from the first save, so a refused replacement leaves the
    // album alone too.
    EXPECT_EQ(Album().GetCurrentPicture()->GetName(), QStringLiteral("plain.bmp"));
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
    ui.QueueSaveFile(QStringLiteral("\\Pics\\p1.jpg"), 1);
    ui.QueueAnswer(platform::ui::Answer::Yes);
    Run(res::ID_SAVE_IMAGE_AS);
    EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"*p1.jpg"});
    EXPECT_EQ(QImage(box.Host("Pics/p1.jpg")).size(), QSize(48, 64));

    // Cancel changes nothing.
    before = Files();
    // Nothing is queued for this run, and a dialog without an answer counts as cancelled.
    Run(res::ID_SAVE_IMAGE_AS);
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
}

TEST_F(SaveCommands, SaveWritesInPlaceAndFailsOverAReadOnlyFile) {
    OpenPictures(1, 64, 48);
    EditedCurrent();
    auto before = Files();
    Run(res::ID_SAVE_IMAGE);
    EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
    EXPECT_TRUE(ui.callsOf(ScriptedUi::Kind::SaveFile).empty());
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"*p0.jpg"});
    EXPECT_EQ(QImage(box.Host("Pics/p0.jpg")).size(), QSize(48, 64));

    // Set after the first save, so that the first one can write and the second meets the protected
    // file.
    ASSERT_TRUE(platform::fs::SetReadOnly(QStringLiteral("\\Pics\\p0.jpg"), true));
    RotateClockwise(*Album().GetCurrentPicture());
    before = Files();
    Run(res::ID_SAVE_IMAGE);
    // The device's text, then why.
    EXPECT_EQ(LastText(), QStringLiteral("Could not save picture!\nAccess is denied."));
    EXPECT_EQ(Messages().back().icon, Icon::Warning);
    // The flag survives the failure, so the edit still counts as unsaved.
    EXPECT_TRUE(Album().GetCurrentPicture()->m_modified);
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
}

// Pictures whose own file cannot take them back go through the save dialog, starting at their file.
TEST_F(SaveCommands, SaveTurnsIntoSaveAsWhereThePictureCannotGoBack) {
    box.WriteJpeg(QStringLiteral("Pics/big.jpg"), 640, 480);
    ASSERT_TRUE(testsupport::WriteFile(box.root() + "/Pics/a.gif", std::string(kGif, sizeof kGif - 1)));
    QImage(10, 6, QImage::Format_RGB888).save(box.Host("Pics/b.png"));
    WriteTwoPageTiff(box.root() + "/Pics/pages.tif");
    viewer->m_settings.rescaleType = 1;  // 320 x 240: big.jpg is held at half its size
    viewer->OpenPicturePath(QStringLiteral("\\Pics\\big.jpg"), false);
    Album().AddPicture(QStringLiteral("b.png"), QStringLiteral("\\Pics"), QStringLiteral("png"));
    const auto before = Files();
    // The reasons differ: big.jpg is held smaller than its file, pages.tif has a second page, and
    // GIF and PNG are not among the three types the filters above stand for.
    for (const char* name : {"big.jpg", "a.gif", "b.png", "pages.tif"}) {
        SCOPED_TRACE(name);
        // The search has no upper end, so each name must already be in the album. The PNG is added
        // by its own call above.
        int index = 0;
        while (Picture(index).GetName() != QLatin1String(name)) ++index;
        Album().SetCurrent(index, true);
        ASSERT_TRUE(Album().EnsurePictureLoaded(index));
        ASSERT_TRUE(Picture(index).m_loaded);
        // The record of calls grows over the rounds, so one more dialog than before is expected,
        // not one in all.
        const size_t asked = ui.callsOf(ScriptedUi::Kind::SaveFile).size();
        Run(res::ID_SAVE_IMAGE);
        const auto dialogs = ui.callsOf(ScriptedUi::Kind::SaveFile);
        ASSERT_EQ(dialogs.size(), asked + 1);
        EXPECT_EQ(dialogs.back().options.initialName, QLatin1String(name));
        EXPECT_EQ(dialogs.back().options.initialFolder, QStringLiteral("\\Pics"));
    }
    // No path was queued, so the four dialogs were cancelled, and cancelling leaves neither a
    // message nor a changed file.
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
}

// The quality chosen in Options is the one the next save writes with.
TEST_F(SaveCommands, TheJpegQualityOfOptionsReachesTheWriter) {
    OpenPictures(1, 320, 240);
    Album().EnsurePictureLoaded(0);
    const int saved = g_jpegQuality;
    std::map<int, size_t> sizes;
    for (int quality : {0, 2}) {
        dialogs.jpegQualities.push_back(quality);
        Run(res::ID_OPTIONS);
        EXPECT_EQ(g_jpegQuality, quality);
        RotateClockwise(*Album().GetCurrentPicture());
        // As for a file whose own quality is unknown: the setting alone decides.
        Album().GetCurrentPicture()->m_pixels->metadata.jpegQuality = 0;
        Run(res::ID_SAVE_IMAGE);
        EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
        sizes[quality] = testsupport::ReadFile(box.root() + "/Pics/p0.jpg").size();
    }
    g_jpegQuality = saved;
    EXPECT_LT(sizes[0] * 2, sizes[2]);
    Run(res::ID_OPTIONS);  // cancelled: the quality stays
    EXPECT_EQ(viewer->m_settings.jpegQuality, 2);
}

TEST_F(SaveCommands, NothingHappensWithoutALoadedPicture) {
    OpenPictures(1);
    ASSERT_FALSE(Picture(0).m_loaded);
    const auto before = Files();
    Run(res::ID_SAVE_IMAGE);
    Run(res::ID_SAVE_IMAGE_AS);
    EXPECT_TRUE(ui.calls().empty() || ui.callsOf(ScriptedUi::Kind::SaveFile).empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
}

}  // namespace

namespace {

class LosslessSaveCommands : public SaveCommands {
protected:
    // Turned by the command, as the user turns it: the step goes into the picture's history.
    void Turn() {
        ASSERT_TRUE(Album().EnsurePictureLoaded(Album().m_current));
        Run(res::ID_ROTATE_CW);
    }
    QSize FileSize() const { return QImage(box.Host("Pics/p0.jpg")).size(); }
};

// Four turns and saves give the original back, which a JPEG encoded four times never would.
TEST_F(LosslessSaveCommands, TurnsAndSavesLoseNothing) {
    OpenPictures(1, 64, 48);
    const QImage original(box.Host("Pics/p0.jpg"));
    for (int i = 0; i < 4; ++i) {
        Turn();
        Run(res::ID_SAVE_IMAGE);
        EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
        EXPECT_FALSE(Album().GetCurrentPicture()->m_modified);
    }
    EXPECT_EQ(QImage(box.Host("Pics/p0.jpg")), original);
}

// 40 rows: the last 8 do not fill an MCU, and a quarter turn would move them to an edge it cannot have.
TEST_F(LosslessSaveCommands, AnImperfectTurnAsksWhetherToTrim) {
    OpenPictures(1, 64, 40);
    const auto before = Files();
    Turn();
    ui.QueueAnswer(platform::ui::Answer::Cancel);
    Run(res::ID_SAVE_IMAGE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("Turn without loss by trimming the last 8 pixels of the bottom edge?"));
    EXPECT_TRUE(apptest::Changes(before, Files()).empty()) << "cancelled: nothing written";
    EXPECT_TRUE(Album().GetCurrentPicture()->m_modified);

    ui.QueueAnswer(platform::ui::Answer::No);  // re-encode: the whole picture, turned
    Run(res::ID_SAVE_IMAGE);
    EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
    EXPECT_EQ(FileSize(), QSize(40, 64));

    Turn();
    Turn();
    Turn();  // 64 x 40 again, 40 rows
    ui.QueueAnswer(platform::ui::Answer::Yes);  // trim
    Run(res::ID_SAVE_IMAGE);
    EXPECT_EQ(LastText(), QStringLiteral("Picture Saved."));
    EXPECT_EQ(FileSize(), QSize(64, 32)) << "a right edge is now 8 rows short";
    const Image& picture = *Album().GetCurrentPicture();
    EXPECT_EQ(picture.m_pixels->width, 64);
    EXPECT_EQ(picture.m_pixels->height, 32);
    EXPECT_FALSE(picture.m_modified);

    // Kept in the settings, the answer is not asked again.
    viewer->m_settings.losslessTrim = 1;
    const size_t asked = Messages().size();
    Turn();
    Run(res::ID_SAVE_IMAGE);
    EXPECT_EQ(Messages().size(), asked + 1) << "only Picture Saved.";
    EXPECT_EQ(FileSize(), QSize(32, 64));
}

}  // namespace
