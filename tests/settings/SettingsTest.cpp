#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "settings/Settings.h"
#include "settings/SettingsEnvironment.h"

using platform::registry::Key;
using platform::registry::Root;

namespace {

class SettingsTest : public settingstest::SettingsTestBase {};

// The order matches the list of value names in the write-order test, so a literal vector reads as
// one stored record. installPath is a string and is checked separately.
std::vector<int> InReadOrder(const Settings& s) {
    return {s.showWelcome,         s.prebufferImages,  s.showOnScreenInfo, s.showToolbar, s.rescaleType,
            s.slideShowAutoRotate, s.slideShowPanScan, s.slideShowDelay,   s.jpegQuality, s.lzwCompression};
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and so only works in void
// functions.
Key SettingsKey() {
    Key key;
    EXPECT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
    return key;
}

}  // namespace

TEST_F(SettingsTest, FirstRunOnACleanStoreWritesAndReadsBackTheDefaults) {
    Settings first;
    ASSERT_TRUE(first.IsFirstRun());
    first.SetDefaults();
    EXPECT_FALSE(first.IsFirstRun());

    Settings loaded;
    EXPECT_EQ(InReadOrder(loaded), std::vector<int>(10, 0));
    EXPECT_TRUE(loaded.installPath.isEmpty());
    loaded.LoadSettings();
    // "Rescale Type" 0: no decode limit on a desktop.
    EXPECT_EQ(InReadOrder(loaded), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 5, 2, 1}));
    // Nothing wrote "InstallPath"; the store answers with the program's folder.
    EXPECT_TRUE(loaded.installPath.startsWith(QLatin1Char('\\'))) << loaded.installPath.toStdString();
    EXPECT_EQ(testsupport::ReadFile(store_).find("InstallPath"), std::string::npos);
}

TEST_F(SettingsTest, ValuesAreWrittenInOrderAndNothingElse) {
    Settings s;
    s.showWelcome = 0;
    s.rescaleType = 4;
    s.slideShowDelay = 30;
    s.installPath = QStringLiteral("\\Elsewhere");
    s.SaveSettings();
    const std::string file = testsupport::ReadFile(store_);
    const char* names[] = {"Show Splash Screen",  "Prebuffer Images", "Show On-Screen Info",
                           "Show Toolbar",        "Rescale Type",     "Slide Show Auto Rotate",
                           "Slide Show Pan Scan", "Slide Show Delay", "JPEG Quality",
                           "LZW Compression"};
    // Each name is searched from the start of the file and must lie beyond the previous hit, so
    // two swapped values fail here.
    size_t at = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The quotes and the dword prefix also check that the value was stored as a number under
        // exactly this name.
        const size_t found = file.find(std::string("\"") + name + "\"=dword:");
        ASSERT_NE(found, std::string::npos);
        EXPECT_GT(found, at);
        at = found;
    }
    // installPath was set before saving, and still must not reach the file.
    EXPECT_EQ(file.find("InstallPath"), std::string::npos);
    Settings back;
    back.LoadSettings();
    EXPECT_EQ(InReadOrder(back), (std::vector<int>{0, 0, 0, 0, 4, 0, 0, 30, 0, 0}));
}

TEST_F(SettingsTest, MissingValuesLeaveTheirFieldsAlone) {
    Settings old;
    old.installPath = QStringLiteral("\\kept");
    old.rescaleType = 2;
    old.LoadSettings();  // no key at all: nothing changes
    EXPECT_EQ(old.installPath, QStringLiteral("\\kept"));
    EXPECT_EQ(old.rescaleType, 2);

    Settings().SetDefaults();
    ASSERT_TRUE(SettingsKey().DeleteValue(QStringLiteral("Slide Show Delay")));
    Settings later;
    EXPECT_FALSE(later.IsFirstRun());
    later.LoadSettings();
    EXPECT_EQ(later.slideShowDelay, 0);
    EXPECT_EQ(later.jpegQuality, 2) << "a first run saves JPEG at Best";
}

TEST_F(SettingsTest, NumbersAreReadAsTheirFirstFourBytesWhateverTheType) {
    Key key = SettingsKey();
    ASSERT_TRUE(key.SetString(QStringLiteral("Rescale Type"), QStringLiteral("7")));     // "7\0": 4 bytes
    ASSERT_TRUE(key.SetString(QStringLiteral("Show Toolbar"), QStringLiteral("long")));  // 10 bytes
    ASSERT_TRUE(key.SetString(QStringLiteral("JPEG Quality"), QString()));               // 2 bytes
    Settings s;
    s.showToolbar = 9;
    s.jpegQuality = 0x10002;
    s.LoadSettings();
    // The character 7 is 0x0037 in UTF-16; with the two zero bytes of the terminator it reads as
    // the little-endian number 0x37.
    EXPECT_EQ(s.rescaleType, 0x37);
    EXPECT_EQ(s.showToolbar, 9);
    // Replacing only the low two bytes of 0x10002 would leave 0x10000; the whole field has to
    // become 0.
    EXPECT_EQ(s.jpegQuality, 0);
}

TEST_F(SettingsTest, RescaleTypeChoosesTheDecodeLimit) {
    // Only 1 to 4 set a limit. Zero, negative and larger numbers all give 65535.
    const struct {
        int rescaleType, width, height;
    } cases[] = {{0, 65535, 65535}, {1, 320, 240},     {2, 640, 480},     {3, 800, 600},
                 {4, 1024, 768},    {5, 65535, 65535}, {7, 65535, 65535}, {-1, 65535, 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rescaleType);
        Settings s;
        s.rescaleType = c.rescaleType;
        EXPECT_EQ(s.MaxPictureWidth(), c.width);
        EXPECT_EQ(s.MaxPictureHeight(), c.height);
    }
    ASSERT_TRUE(SettingsKey().SetNumber(QStringLiteral("Rescale Type"), 7));
    Settings s;
    s.LoadSettings();
    EXPECT_EQ(s.MaxPictureWidth(), 65535);
    EXPECT_EQ(s.MaxPictureHeight(), 65535);
}

// Two instances on one store: each writes only what it changed, into the store as it is then, so
// neither undoes the other's choice.
TEST_F(SettingsTest, EachInstanceWritesOnlyWhatItChanged) {
    Settings().SetDefaults();
    Settings first, second;
    first.LoadSettings();
    second.LoadSettings();
    first.rescaleType = 3;
    ASSERT_TRUE(first.SaveSettings());
    second.slideShowDelay = 20;
    ASSERT_TRUE(second.SaveSettings());
    ASSERT_TRUE(second.SaveSettings());  // nothing changed since: nothing written
    Settings after;
    after.LoadSettings();
    EXPECT_EQ(after.rescaleType, 3);
    EXPECT_EQ(after.slideShowDelay, 20);

    // A value changed back to what it was read as is still a change of this instance's.
    first.rescaleType = 0;
    ASSERT_TRUE(first.SaveSettings());
    after.LoadSettings();
    EXPECT_EQ(after.rescaleType, 0);
    EXPECT_EQ(after.slideShowDelay, 20);
}
