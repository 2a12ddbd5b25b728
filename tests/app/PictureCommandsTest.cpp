#include <unistd.h>

#include "CommandsTestSupport.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "res/CommandIds.h"

using platform::ui::ScriptedUi;

namespace {

// Counts the redraws of the album.
class RedrawCounter : public CDocumentView {
public:
    void OnUpdate(CDocumentView*) override { ++count; }
    int count = 0;
};

class PictureCommands : public apptest::CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        OpenPictures(2, 64, 48);
        Album().AddView(&redraws);
    }
    void TearDown() override {
        // The counter must leave while Album() can still be reached, so before the base fixture
        // tears down and before the member itself is destroyed.
        Album().RemoveView(&redraws);
        CommandsFixture::TearDown();
    }
    // Runs the command and tells whether it redrew.
    bool Redrew(int command) {
        const int before = redraws.count;
        Run(command);
        // A command may redraw more than once, so the check asks for a higher count, not for
        // exactly one more.
        return redraws.count > before;
    }
    Image& Current() { return *Album().GetCurrentPicture(); }

    RedrawCounter redraws;
};

TEST_F(PictureCommands, TurnsAndTonesRedrawAlsoWithoutAPicture) {
    ASSERT_FALSE(Current().m_loaded);
    for (int command : {res::ID_ROTATE_CW, res::ID_ROTATE_PLUS, res::ID_ROTATE_CCW, res::ID_ROTATE_MINUS,
                        res::ID_ROTATE_180, res::ID_FLIP_HORIZONTAL, res::ID_FLIP_VERTICAL, res::ID_BRIGHTEN,
                        res::ID_DARKEN}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(Redrew(command));
        EXPECT_FALSE(Current().m_modified);
    }
    // The filters redraw only what they changed.
    for (int command : {res::ID_FILTER_SHARPEN, res::ID_FILTER_BLUR, res::ID_FILTER_SMOOTH})
        EXPECT_FALSE(Redrew(command)) << command;
    EXPECT_EQ(ui.waitCursorDepth(), 0);
    // Twelve commands ran, but just three begins are expected, as many as there are filters. The
    // depth of 0 above shows that they were ended again.
    EXPECT_EQ(ui.callsOf(ScriptedUi::Kind::BeginWaitCursor).size(), 3u);
}

TEST_F(PictureCommands, EachCommandChangesTheLoadedPicture) {
    ASSERT_TRUE(Album().EnsurePictureLoaded(0));
    struct Case {
        int command;
        int width;
    } cases[] = {{res::ID_ROTATE_CW, 48},         {res::ID_ROTATE_MINUS, 64},   {res::ID_ROTATE_180, 64},
                 {res::ID_FLIP_HORIZONTAL, 64},   {res::ID_FLIP_VERTICAL, 64},  {res::ID_BRIGHTEN, 64},
                 {res::ID_DARKEN, 64},            {res::ID_FILTER_SHARPEN, 64}, {res::ID_FILTER_BLUR, 64},
                 {res::ID_FILTER_SMOOTH, 64},     {res::ID_ROTATE_PLUS, 48},    {res::ID_ROTATE_CCW, 64}};
    // The widths build on one another, so the order of the cases matters: a quarter turn makes 64
    // x 48 into 48 x 64, and the next quarter turn brings the width back to 64.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared in each round; a flag left by the command before would otherwise pass the check.
        Current().m_modified = false;
        EXPECT_TRUE(Redrew(c.command));
        EXPECT_TRUE(Current().m_modified);
        EXPECT_EQ(Current().m_pixels->width, c.width);
    }
}

TEST_F(PictureCommands, ReloadUndoesEverythingAndNoticesAVanishedFile) {
    ASSERT_TRUE(Album().EnsurePictureLoaded(0));
    Run(res::ID_ROTATE_CW);
    ASSERT_EQ(Current().m_pixels->width, 48);
    EXPECT_TRUE(Redrew(res::ID_RELOAD));
    EXPECT_EQ(Current().m_pixels->width, 64);
    EXPECT_TRUE(Current().m_loaded && !Current().m_modified);

    ASSERT_EQ(::unlink(box.Host("Pics/p0.jpg").toUtf8().constData()), 0);
    // The album keeps its entry for the deleted file; Reload marks it as gone and drops the
    // decoded state.
    EXPECT_TRUE(Redrew(res::ID_RELOAD));
    EXPECT_FALSE(Current().m_exists);
    EXPECT_FALSE(Current().m_loaded);
    // A file that comes back is read again by the next Reload.
    box.WriteJpeg(QStringLiteral("Pics/p0.jpg"), 20, 10);
    Run(res::ID_RELOAD);
    EXPECT_TRUE(Current().m_exists && Current().m_loaded);
    // The width of 20 proves that the new file was read, since the old one was 64 wide.
    EXPECT_EQ(Current().m_pixels->width, 20);
    EXPECT_EQ(ui.waitCursorDepth(), 0);
}

TEST_F(PictureCommands, TheThreeFrameworkNumbersDoNothing) {
    const auto before = Files();
    for (int command : {res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE}) {
        EXPECT_FALSE(app::FrameCommands().Has(command));
        EXPECT_FALSE(Redrew(command)) << command;
    }
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_FALSE(Album().IsModified());
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
}

// Every command of the menus and bars has a handler: none is left to do nothing by accident.
TEST(CommandTableTest, EveryCommandOfTheProgramIsHandled) {
    for (const res::CommandName& c : res::kCommandNames) {
        // These numbers need no entry in the frame's table. The view numbers are tested as a
        // range, so a command numbered between its two ends is exempt too.
        const bool elsewhere = c.command == res::ID_NEW_ALBUM || c.command == res::ID_OPEN_ALBUM ||
                               c.command == res::ID_SAVE_ALBUM || c.command == res::ID_SAVE_ALBUM_AS ||
                               c.command == res::ID_ABOUT || c.command == res::ID_QUIT ||
                               (c.command >= res::ID_VIEW_FILM_STRIP && c.command <= res::ID_VIEW_ORGANIZER) ||
                               c.command == res::ID_VIEW_EDIT;
        EXPECT_TRUE(elsewhere || app::FrameCommands().Has(c.command)) << c.name;
    }
}

}  // namespace
