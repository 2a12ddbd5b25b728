#include <gtest/gtest.h>

#include "CommandsTestSupport.h"
#include "app/ViewerApp.h"
#include "app/startup/StartPath.h"
#include "platform/fs/HostFiles.h"

namespace {

using app::StartPathKind;
namespace host = platform::fs::host;

class StartPath : public apptest::CommandsFixture {
protected:
    void TearDown() override {
        host::detail::SetUnreadableForTesting({});
        apptest::CommandsFixture::TearDown();
    }
};

// A picture in a folder that cannot be read is there all the same: the message says it cannot be
// read, not that it does not exist.
TEST_F(StartPath, APathThatCannotBeReadIsNotCalledMissing) {
    OpenPictures(1);
    EXPECT_EQ(app::ClassifyStartPath(QStringLiteral("\\Pics\\p0.jpg")), StartPathKind::Picture);
    EXPECT_EQ(app::ClassifyStartPath(QStringLiteral("\\Pics\\gone.jpg")), StartPathKind::Missing);
    host::detail::SetUnreadableForTesting({box.root() + "/Pics"});
    const StartPathKind kind = app::ClassifyStartPath(QStringLiteral("\\Pics\\p0.jpg"));
    EXPECT_EQ(kind, StartPathKind::Denied);
    app::ShowStartPathMissing(QStringLiteral("\\Pics\\p0.jpg"), kind);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text,
              QString::fromStdString(box.root() + "/Pics/p0.jpg\nThis file or folder cannot be read: permission denied."));
}

}  // namespace
