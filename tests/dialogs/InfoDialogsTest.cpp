#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QThread>
#include <filesystem>

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "dialogs/AlbumInfoDlg.h"
#include "dialogs/LocalDates.h"
#include "dialogs/PictureInfoDlg.h"
#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "support/DialogDriver.h"
#include "support/TestSupport.h"

namespace {

TEST(AlbumInfoDlg, ShowsItsFieldsAndOkReadsTheEditedTexts) {
    CAlbumInfoDlg dlg;
    dlg.m_title = "Trip";
    dlg.m_author = "Ann";
    dlg.m_description = "Line one\nline two";
    dlg.m_created = dlg.m_modified = LocalDateTime(QDateTime::currentSecsSinceEpoch());
    dlg.m_pictureCount = "1 pictures";
    QString count, created, description;
    testsupport::DialogDriver driver;
    // The step captures the locals by reference and runs inside DoModal, so they must live until
    // that call returns.
    driver.Then([&](platform::CDialog& d) {
        count = d.Item<QLabel>(1050)->text();
        created = d.Item<QLabel>(1048)->text();
        testsupport::DialogDriver::Do(d, "type 1027 Summer");
        testsupport::DialogDriver::Do(d, "set 1024 Bob");
        testsupport::DialogDriver::Do(d, "press 1");
    });
    ASSERT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(count, "1 pictures");
    EXPECT_EQ(created, dlg.m_created);
    EXPECT_EQ(dlg.m_title, "Summer");
    EXPECT_EQ(dlg.m_author, "Bob");
    // The description was not edited; its line break must survive the way into the control and
    // back.
    EXPECT_EQ(dlg.m_description, "Line one\nline two");

    // Cancel leaves the fields as they were.
    driver.Then({"set 1024 Carl", "press 2"});
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(dlg.m_author, "Bob");
}

// OK gives back a description nobody touched exactly as it came (CR LF, a lone CR, a non-breaking
// space); one the user changed keeps the CR LF breaks it had.
TEST(AlbumInfoDlg, OkGivesBackOnlyWhatTheUserChanged) {
    struct Case {
        QString given;
        const char* typed;  // nullptr: untouched
        QString expected;
    } cases[] = {
        {"One\r\nTwo\u00a0three\rfour", nullptr, "One\r\nTwo\u00a0three\rfour"},
        {"One\r\nTwo", "One\nTwo\nThree", "One\r\nTwo\r\nThree"},
        {"One\nTwo", "One\nTwo\nThree", "One\nTwo\nThree"},
        {"", "A\u00a0b", "A\u00a0b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        CAlbumInfoDlg dlg;
        dlg.m_description = c.given;
        dlg.m_title = c.given;  // a one-line edit given the same text
        testsupport::DialogDriver driver;
        driver.Then([&](platform::CDialog& d) {
            if (c.typed) testsupport::DialogDriver::Do(d, QStringLiteral("set 1043 ") + c.typed);
            testsupport::DialogDriver::Do(d, "set 1024 Ann");  // another field changed beside it
            testsupport::DialogDriver::Do(d, "press 1");
        });
        ASSERT_EQ(dlg.DoModal(), 1);
        EXPECT_EQ(dlg.m_description, c.expected);
        EXPECT_EQ(dlg.m_title, c.given);
        EXPECT_EQ(dlg.m_author, "Ann");
    }
}

TEST(AlbumInfoDlg, FillsTheMainWindowsPlace) {
    QWidget main;
    main.setGeometry(100, 100, 240, 300);
    main.show();
    CAlbumInfoDlg dlg(&main);
    QRect shown;
    testsupport::DialogDriver driver;
    driver.Then([&](platform::CDialog& d) {
        shown = d.Window()->geometry();
        // DoModal returns only once the dialog is ended, so the step has to close it.
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(shown, main.geometry());
}

// Makes a temporary folder the device root, so that a picture created with a bare file name and an
// empty folder is looked up there.
class PictureInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::DeviceConfig config;
        config.deviceRoot = dir.path();
        config.storageCardsGiven = true;
        platform::fs::Configure(config);
    }
    // The configuration is process-wide. TearDown runs before dir is destroyed, so the
    // configuration no longer names the folder by then.
    void TearDown() override { platform::fs::Configure(platform::fs::DeviceConfig()); }
    testsupport::TempDir dir;
};

TEST_F(PictureInfoTest, FillsFromThePictureAndItsFile) {
    // The content is no real JPEG: the dialog needs the file for its dates, not for its pixels.
    ASSERT_TRUE(testsupport::WriteFile(dir.file("a.jpg"), "not decoded here"));
    std::unique_ptr<Image> picture = Image::CreateForFile("a.jpg", "", "jpg");
    picture->SetAuthor("Ann");
    picture->SetDescription("Beach");
    CPictureInfoDlg dlg;
    dlg.FillFrom(*picture);
    EXPECT_EQ(dlg.m_name, "a.jpg");
    EXPECT_EQ(dlg.m_type, "jpg");
    EXPECT_EQ(dlg.m_author, "Ann");
    EXPECT_EQ(dlg.m_size, "0x0");  // never decoded in this run
    EXPECT_FALSE(dlg.m_created.isEmpty());
    EXPECT_FALSE(dlg.m_modified.isEmpty());

    // The size text comes from the source dimensions, so it can be filled without any decoded
    // bitmap.
    picture->m_pixels->sourceWidth = 640;
    picture->m_pixels->sourceHeight = 480;
    // The new location has no file behind it. The second FillFrom must clear the dates the first
    // one left in the dialog.
    picture->SetLocation("gone.jpg", "");
    dlg.FillFrom(*picture);
    EXPECT_EQ(dlg.m_size, "640x480");
    EXPECT_TRUE(dlg.m_created.isEmpty());  // no file to ask
}

TEST_F(PictureInfoTest, OpensOnThePictureTheNameDisabledAndOkReadsTheTexts) {
    ASSERT_TRUE(testsupport::WriteFile(dir.file("a.jpg"), "x"));
    std::unique_ptr<Image> picture = Image::CreateForFile("a.jpg", "", "jpg");
    picture->SetAuthor("Ann");
    CPictureInfoDlg dlg;
    // FillFrom is not called here: the dialog fills itself from this pointer when it opens. The
    // test keeps ownership, so picture must outlive the run.
    dlg.m_picture = picture.get();
    // Starts as the opposite of the expected value, so a step that never ran would fail the check.
    bool nameEnabled = true;
    QString shownAuthor;
    testsupport::DialogDriver driver;
    driver.Then([&](platform::CDialog& d) {
        nameEnabled = d.GetDlgItem(1053)->isEnabled();
        shownAuthor = d.Item<QLineEdit>(1024)->text();
        testsupport::DialogDriver::Do(d, "set 1024 Bob");
        testsupport::DialogDriver::Do(d, "set 1043 Dunes");
        testsupport::DialogDriver::Do(d, "press 1");
    });
    ASSERT_EQ(dlg.DoModal(), 1);
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(shownAuthor, "Ann");
    EXPECT_EQ(dlg.m_author, "Bob");
    EXPECT_EQ(dlg.m_description, "Dunes");
    EXPECT_EQ(picture->GetAuthor(), "Ann");  // the caller decides what OK changes
}

// On a desktop the camera's data shows under the file's, and a click on the position opens it with the
// desktop's program for geo: links; the device keeps its dialog.
TEST_F(PictureInfoTest, TheDesktopShowsTheCamerasDataAndOpensThePosition) {
    std::unique_ptr<Image> picture = Image::CreateForFile("a.jpg", "", "jpg");
    auto camera = std::make_shared<CameraData>();
    camera->make = "Canon";
    camera->model = "EOS 5D";
    camera->exposureTime = "1/250 s";
    camera->aperture = 2.8;
    camera->iso = 400;
    camera->hasPosition = true;
    camera->latitude = 48.858333;
    camera->longitude = -2.35;
    picture->m_pixels->camera = camera;
    // A stand-in xdg-open that writes the argument it got; nothing else in PATH.
    const std::string bin = dir.file("bin"), out = dir.file("opened.txt");
    ASSERT_TRUE(std::filesystem::create_directory(bin));
    ASSERT_TRUE(testsupport::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > " + out + ".tmp && /bin/mv " +
                                                             out + ".tmp " + out + "\n"));
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin));
    platform::Presentation::Select(platform::PresentationKind::Desktop);
    QStringList shown;
    {
        CPictureInfoDlg dlg;
        dlg.m_picture = picture.get();
        testsupport::DialogDriver driver;
        driver.Then([&](platform::CDialog& d) {
            for (int id = 1100; id <= 1105; ++id) shown << d.Item<QLabel>(id)->text();
            // The position looks like the link it is; the other values do not.
            for (const auto& [id, link] : {std::pair{1104, false}, std::pair{1105, true}}) {
                const QLabel* label = d.Item<QLabel>(id);
                EXPECT_EQ(label->font().underline(), link) << id;
                EXPECT_EQ(label->foregroundRole() == QPalette::Link, link) << id;
                EXPECT_EQ(label->cursor().shape() == Qt::PointingHandCursor, link) << id;
            }
            testsupport::DialogDriver::Do(d, "press 1105");
            testsupport::DialogDriver::Do(d, "press 2");
        });
        dlg.DoModal();
    }
    platform::Presentation::Select(platform::PresentationKind::Device);
    EXPECT_EQ(shown, (QStringList{"Canon EOS 5D", "", "", "1/250 s, f/2.8, ISO 400", "", "48.858333, -2.350000"}));
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) QThread::msleep(10);
    qputenv("PATH", path);
    EXPECT_EQ(testsupport::ReadFile(out), "geo:48.858333,-2.350000");
    CPictureInfoDlg device;
    EXPECT_EQ(device.Template().Find(1100), nullptr);
}

}  // namespace
