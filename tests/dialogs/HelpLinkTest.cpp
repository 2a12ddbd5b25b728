/*
 * Follows a help request from a dialog number or topic name to an open help window. LaunchHelp
 * adds one HelpViewer per call at the back of the list that HelpViewer::OpenViewers returns, so a
 * test launches first and then inspects the back entry. That list and the current language belong
 * to the whole process, and the fixture resets both after each test so that the counts start from
 * zero.
 */
#include "dialogs/HelpLink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "platform/qt/HelpViewer.h"
#include "res/HelpPages.h"
#include "res/Strings.h"

namespace {

using dialogs::LaunchHelp;
using platform::HelpViewer;

class HelpLinkTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Viewers outlive the call that opened them; one left here would be counted by the size
        // checks of the next test.
        for (HelpViewer* v : HelpViewer::OpenViewers()) delete v;
        // EveryAnchorInBothLanguages ends in French, and later tests expect the English title and
        // page.
        res::SetLanguage(res::Language::English);
    }
};

TEST_F(HelpLinkTest, AnchorTableOfTheWindows) {
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(100), QStringLiteral("About_Belvaresco_Digital_Orvanel"));
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(131), QStringLiteral("The_Welcome_Screen"));
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(155), QStringLiteral("Editing_Images"));
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(157), QStringLiteral("Editing_Images"));
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(160), QStringLiteral("Add_a_Text_Note_to_an_Album"));
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(161), QStringLiteral("Add_a_Text_Note_to_an_Image"));
    EXPECT_EQ(dialogs::HelpAnchorOfDialog(162), QStringLiteral("Settings"));
    // A dialog without a topic gives an empty string, not a fallback anchor.
    EXPECT_TRUE(dialogs::HelpAnchorOfDialog(159).isEmpty());
    EXPECT_TRUE(dialogs::HelpAnchorOfDialog(149).isEmpty());
    EXPECT_EQ(dialogs::MainWindowHelpAnchor(true), QStringLiteral("User_interface"));
    EXPECT_EQ(dialogs::MainWindowHelpAnchor(false), QStringLiteral("Main_Contents"));
    // 155 and 157 share Editing_Images, so the seven dialogs above give six topics; the two main
    // window anchors make eight.
    EXPECT_EQ(dialogs::AllHelpAnchors().size(), 8u);
}

// Both pages carry every anchor the program opens, under the same ids.
TEST_F(HelpLinkTest, EveryAnchorInBothLanguages) {
    for (res::Language language : {res::Language::English, res::Language::French}) {
        res::SetLanguage(language);
        for (const QString& anchor : dialogs::AllHelpAnchors()) {
            LaunchHelp(anchor);
            const HelpViewer* v = HelpViewer::OpenViewers().back();
            EXPECT_TRUE(v->AnchorFound())
                << anchor.toStdString() << " " << v->Request().language.toStdString();
            EXPECT_EQ(v->Request().language, res::LanguageTag(language));
            // The file name is the same in both languages, so it cannot show which page was asked
            // for; the language tag does.
            EXPECT_EQ(v->Request().pageName, QStringLiteral("ovview.htm"));
        }
        EXPECT_FALSE(HelpViewer::OpenViewers().back()->Browser()->toPlainText().isEmpty());
    }
    // Nothing is closed inside the loops, so two languages times eight anchors leave 16 viewers.
    EXPECT_EQ(HelpViewer::OpenViewers().size(), 2 * dialogs::AllHelpAnchors().size());
}

TEST_F(HelpLinkTest, EachRequestOpensAViewer) {
    LaunchHelp(QStringLiteral("Settings"));
    // A second request for the same topic must not reuse the viewer already open.
    LaunchHelp(QStringLiteral("Settings"));
    ASSERT_EQ(HelpViewer::OpenViewers().size(), 2u);
    HelpViewer* first = HelpViewer::OpenViewers().front();
    first->close();  // deletes itself
    // The deletion is only queued by close(), and no event loop runs here to deliver it, so it is
    // delivered by hand. The pointer first is dangling from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpViewer::OpenViewers().size(), 1u);
}

TEST_F(HelpLinkTest, ViewerOpensAtTheAnchor) {
    LaunchHelp(QStringLiteral("About_Belvaresco_Digital_Orvanel"));
    const HelpViewer* v = HelpViewer::OpenViewers().back();
    // A fresh page starts at 0, so a larger value shows that opening scrolled down to the topic.
    EXPECT_GT(v->Browser()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Orvanel Help"));
}

TEST_F(HelpLinkTest, UnknownAnchorAndMissingPage) {
    LaunchHelp(QStringLiteral("No_Such_Topic"));
    EXPECT_FALSE(HelpViewer::OpenViewers().back()->AnchorFound());
    // Open is called directly because LaunchHelp takes just an anchor and leaves no way to name a
    // page that does not exist.
    HelpViewer::Open({QStringLiteral("/nonexistent/ovview.htm"), QStringLiteral("ovview.htm"),
                      QStringLiteral("Settings"), QStringLiteral("en"), QString()});
    EXPECT_FALSE(HelpViewer::OpenViewers().back()->AnchorFound());
    // Both failures still leave a viewer open; AnchorFound is what reports them.
    EXPECT_EQ(HelpViewer::OpenViewers().size(), 2u);
}

// Links move within the page; links leaving it open nothing and leave the page shown.
TEST_F(HelpLinkTest, LinksStayOnThePage) {
    LaunchHelp(QStringLiteral("Main_Contents"));
    HelpViewer* v = HelpViewer::OpenViewers().back();
    QScrollBar* bar = v->Browser()->verticalScrollBar();
    const int atTop = bar->value();
    // Emitting the browser's signal stands in for a mouse click on the link.
    emit v->Browser()->anchorClicked(QUrl(QStringLiteral("#Settings")));
    const int atSettings = bar->value();
    EXPECT_GT(atSettings, atTop + 100);
    const QString text = v->Browser()->toPlainText();
    // The last two targets carry an anchor that this page also has. A handler that looked at the
    // fragment alone would jump back to the contents, and the scroll check below would catch it.
    for (const char* out :
         {"file:///etc/passwd", "https://example.org/#Main_Contents", "other.htm#Main_Contents"}) {
        emit v->Browser()->anchorClicked(QUrl(QString::fromLatin1(out)));
        EXPECT_EQ(bar->value(), atSettings) << out;
        EXPECT_EQ(v->Browser()->toPlainText(), text) << out;
    }
}

}  // namespace
