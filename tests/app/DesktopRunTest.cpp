#include <gtest/gtest.h>

#include "ScriptedRun.h"

namespace {

// The real program in the desktop presentation, through its script lines.
class DesktopRunTest : public ScriptedRunTest {
protected:
    QStringList Desktop(const QStringList& more = {}) const {
        return QStringList{QStringLiteral("--presentation"), QStringLiteral("desktop")} + more;
    }
};

TEST_F(DesktopRunTest, WindowSizesAndMenuLines) {
    SixPictures();
    const QString pic = box.Host("Six/p0.jpg");
    Result r = Run(Script(StateLine("w1") + "\nresize 900 600\n" + StateLine("w2")), Desktop({pic}));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("w1")["presentation"].toString(), "desktop");
    EXPECT_EQ(State("w1")["window"].toObject()["client"].toArray(), (QJsonArray{1280, 800}));
    EXPECT_EQ(State("w2")["window"].toObject()["client"].toArray(), (QJsonArray{900, 600}));
    EXPECT_FALSE(State("w2")["window"].toObject()["maximized"].toBool());

    r = Run(Script(StateLine("d")), {QStringLiteral("--window"), QStringLiteral("320x400"), pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("d")["presentation"].toString(), "device");
    EXPECT_EQ(State("d")["window"].toObject()["client"].toArray(), (QJsonArray{320, 400}));

    // A menu line picks an item by its texts as shown, and names what it cannot find.
    r = Run(Script("menu View > Organizer\n" + StateLine("m")), {pic});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(State("m")["viewMode"].toInt(), 32812);
    for (const char* line : {"menu View>Nothing", "menu Nowhere>Organizer", "menu View", "menu View>Zoom"}) {
        SCOPED_TRACE(line);
        r = Run(Script(line), {pic});
        EXPECT_EQ(r.exitCode, 3) << r.errors.toStdString();
    }
}

}  // namespace
