#include "album/LoadFailure.h"

#include <gtest/gtest.h>

#include "AlbumTestSupport.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/HostFiles.h"

using namespace albumtest;

namespace {

class LoadFailureTest : public DeviceRootTest {
protected:
    void TearDown() override {
        platform::fs::host::detail::SetUnreadableForTesting({});
        DeviceRootTest::TearDown();
    }
};

// A picture the folder check marked missing is asked why once it is to be shown: a file in a folder
// that cannot be read is not called missing.
TEST_F(LoadFailureTest, APictureMarkedMissingSaysWhetherItIsGoneOrRefused) {
    MakeFile("Locked/a.jpg", "x");
    platform::fs::host::detail::SetUnreadableForTesting({Host("Locked")});
    COvViewDoc album;
    album.AddPicture(QStringLiteral("a.jpg"), Device("Locked"), "jpg");
    album.AddPicture(QStringLiteral("gone.jpg"), Device("Open"), "jpg");
    for (const auto& picture : album.GetPictures()) picture->m_exists = false;  // as the folder check found
    EXPECT_EQ(LoadFailureText(*album.GetPictures()[1]), QStringLiteral("The file does not exist."));
    album.EnsurePictureLoaded(0);
    album.EnsurePictureLoaded(1);
    EXPECT_EQ(LoadFailureText(*album.GetPictures()[0]), QStringLiteral("Permission denied: the file cannot be read."));
    EXPECT_EQ(LoadFailureText(*album.GetPictures()[1]), QStringLiteral("The file does not exist."));
}

// Each cause has its sentence for the view and its few words for the organizer's panel, and they agree.
TEST(LoadFailureTexts, EachCauseSaysTheSameInBothForms) {
    using platform::ErrorCode;
    struct Case {
        ErrorCode cause;
        const char* sentence;
        const char* words;
    } cases[] = {
        {ErrorCode::FileNotFound, "The file does not exist.", "File missing"},
        {ErrorCode::AccessDenied, "Permission denied: the file cannot be read.", "Access denied"},
        {ErrorCode::NotEnoughMemory, "The picture is too large to be held in memory.", "Too large to hold"},
        {ErrorCode::NotPlainFile, "It is not a plain file (a pipe, a device or a socket).", "Not a plain file"},
        {ErrorCode::InvalidParameter, "The file is damaged or is not a picture that can be read.", "Damaged file"},
        {ErrorCode::WriteFault, "The file cannot be read.", "File unreadable"},
        {ErrorCode::None, "", ""},
    };
    for (const Case& c : cases) {
        Image picture;
        picture.m_exists = c.cause == ErrorCode::None;
        picture.m_loadError = c.cause;
        EXPECT_EQ(LoadFailureText(picture), QString::fromUtf8(c.sentence));
        EXPECT_EQ(LoadFailureShortText(picture), QString::fromUtf8(c.words));
    }
}

}  // namespace
