/*
 * Installs a scripted user interface and, first in English and then in French, has an album ask
 * its save question and fail to open a file that is no album. The two recorded message boxes are
 * then compared with that language's texts. Language and interface are set outside the album, so
 * the test puts English and no interface back at its end.
 */
#include <gtest/gtest.h>

#include "album/OvViewDoc.h"
#include "platform/fs/DevicePaths.h"
#include "platform/ui/ScriptedUi.h"
#include "res/Strings.h"
#include "support/TestSupport.h"

namespace {

// The album's questions and errors come from the string tables, in the user's language.
TEST(AlbumTexts, SaveQuestionAndOpenErrorSpeakTheUsersLanguage) {
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir.file("bad.alb"), "not an album"));
    QString bad;
    ASSERT_TRUE(platform::fs::ToDevicePath(dir.file("bad.alb"), bad));
    struct Case {
        res::Language language;
        const char* question;
        const char* cannotOpen;
    };
    for (const Case& c : {Case{res::Language::English, "Save changes to Untitled?", "Cannot open \""},
                          Case{res::Language::French, "Enregistrer les modifications de Sans titre ?",
                               "Impossible d'ouvrir « "}}) {
        res::SetLanguage(c.language);
        // Drops the boxes of the round before, so the count of two below is this language's alone.
        ui.Clear();
        COvViewDoc album;
        album.SetModifiedFlag(true);
        // Queued before SaveModified asks; No lets it return true without saving.
        ui.QueueAnswer(platform::ui::Answer::No);
        EXPECT_TRUE(album.SaveModified());
        EXPECT_FALSE(album.OnOpenDocument(bad));
        const auto boxes = ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.question));
        EXPECT_TRUE(boxes[1].text.startsWith(QString::fromUtf8(c.cannotOpen))) << boxes[1].text.toStdString();
    }
    res::SetLanguage(res::Language::English);
    platform::ui::SetUi(nullptr);
}

}  // namespace
