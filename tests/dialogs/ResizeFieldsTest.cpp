#include "dialogs/ResizeFields.h"

#include <gtest/gtest.h>

#include <climits>

#include <QString>

namespace {

using namespace dialogs;

ResizeFields Opened(int w, int h) {
    ResizeFields f;
    f.origWidth = f.width = w;
    f.origHeight = f.height = h;
    return f;
}

// Typing replaces the text key by key; each key is one change.
void TypeWidth(ResizeFields& f, const char* digits) {
    f.width = 0;
    for (const char* p = digits; *p; ++p) {
        f.width = f.width * 10 + (*p - '0');
        WidthChanged(f);
    }
}

TEST(ResizeFieldsTest, TypingKeepsTheAspect) {
    ResizeFields f = Opened(640, 480);
    TypeWidth(f, "320");
    EXPECT_EQ(f.height, 240);
    // The last value typed wins, however the keys went.
    f = Opened(1000, 333);
    TypeWidth(f, "500");
    EXPECT_EQ(f.width, 500);
    EXPECT_EQ(f.height, 166);
    f.height = 100;
    HeightChanged(f);
    EXPECT_EQ(f.width, 300);
    f.keepAspect = false;
    TypeWidth(f, "77");
    EXPECT_EQ(f.height, 100);
}

TEST(ResizeFieldsTest, PercentAndBack) {
    ResizeFields f = Opened(640, 480);
    ChoosePercent(f);
    EXPECT_EQ(f.width, 100);
    EXPECT_EQ(f.height, 100);
    EXPECT_EQ(WidthRange(f).min, 2);
    EXPECT_EQ(WidthRange(f).max, 312);
    EXPECT_EQ(HeightRange(f).min, 3);
    EXPECT_EQ(HeightRange(f).max, 416);
    ChoosePercent(f);  // already marked: nothing converts
    EXPECT_EQ(f.width, 100);
    ApplyPreset(f, 320, 240);
    EXPECT_EQ(f.width, 50);
    EXPECT_EQ(f.height, 50);
    int w = 0, h = 0;
    ResultSize(f, ResizeEdit::None, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ChoosePixels(f);
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.height, 240);
    EXPECT_EQ(WidthRange(f).max, 2000);

    // Rounded to the nearest: 50 x 40 is 100 %, and OK keeps it 50 x 40.
    f = Opened(50, 40);
    ChoosePercent(f);
    EXPECT_EQ(f.width, 100);
    EXPECT_EQ(f.height, 100);
    ResultSize(f, ResizeEdit::None, w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 40);
}

TEST(ResizeFieldsTest, PresetsAndOriginal) {
    ResizeFields f = Opened(1024, 768);
    f.keepAspect = false;
    ApplyPreset(f, 800, 600);
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 600);
    f = Opened(1000, 500);
    ApplyPreset(f, 800, 600);
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 400);
    f.keepAspect = false;
    ChoosePercent(f);
    ApplyPreset(f, 640, 480);
    EXPECT_EQ(f.width, 64);
    EXPECT_EQ(f.height, 96);
    ApplyOriginal(f);
    EXPECT_EQ(f.width, 100);
    EXPECT_EQ(f.height, 100);
    int w = 0, h = 0;
    ResultSize(f, ResizeEdit::None, w, h);
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 500);
    ChoosePixels(f);
    f.width = 3;
    ApplyOriginal(f);
    EXPECT_EQ(f.width, 1000);
    EXPECT_EQ(f.height, 500);
}

TEST(ResizeFieldsTest, AspectBoxReDerivesTheHeight) {
    ResizeFields f = Opened(640, 480);
    f.keepAspect = false;
    f.width = 100;
    f.height = 999;
    AspectChanged(f);
    EXPECT_EQ(f.height, 999);
    f.keepAspect = true;
    AspectChanged(f);
    EXPECT_EQ(f.height, 75);
}

TEST(ResizeFieldsTest, LeavingAnEditClamps) {
    ResizeFields f = Opened(640, 480);
    TypeWidth(f, "5");
    LeaveWidth(f);
    EXPECT_EQ(f.width, 10);
    EXPECT_EQ(f.height, 7);
    TypeWidth(f, "3000");
    LeaveWidth(f);
    EXPECT_EQ(f.width, 2000);
    EXPECT_EQ(f.height, 1500);
    f.height = 1;
    LeaveHeight(f);
    EXPECT_EQ(f.height, 10);
    EXPECT_EQ(f.width, 13);
    // A value already in range stays, and the other side is left alone.
    f.keepAspect = false;
    f.width = 1234;
    LeaveHeight(f);
    EXPECT_EQ(f.width, 1234);
    ChoosePercent(f);
    f.width = 9999;
    LeaveWidth(f);
    EXPECT_EQ(f.width, 312);
}

// Enter confirms without leaving the edit: OK clamps too, so 0 never reaches the resampler.
TEST(ResizeFieldsTest, OkClampsWhatWasTyped) {
    ResizeFields f = Opened(2, 2);
    f.width = f.height = 20;
    int w = 0, h = 0;
    ResultSize(f, ResizeEdit::None, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    f = Opened(640, 480);
    TypeWidth(f, "0");
    ResultSize(f, ResizeEdit::Width, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 7);
    f.keepAspect = false;
    f.height = 0;
    ResultSize(f, ResizeEdit::Height, w, h);
    EXPECT_EQ(h, 10);
    // Opened above 2000, confirmed at once: the width is pulled in and the height follows.
    f = Opened(3000, 2000);
    ResultSize(f, ResizeEdit::Width, w, h);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 1333);
    // A side that follows the other may come out under 1 pixel: it becomes 1.
    f = Opened(65535, 10);
    f.width = 10;
    WidthChanged(f);
    EXPECT_EQ(f.height, 0);
    ResultSize(f, ResizeEdit::None, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 1);
}

// Ranges are int: a picture 5 pixels wide has a percent maximum of 40000, beyond 16 bits.
TEST(ResizeFieldsTest, RangesAndHugeValues) {
    EXPECT_EQ(PercentRange(5).min, 201);
    EXPECT_EQ(PercentRange(5).max, 40000);
    EXPECT_EQ(PercentRange(1).max, 200000);
    EXPECT_EQ(PercentRange(65535).min, 1);
    EXPECT_EQ(PercentRange(65535).max, 3);
    ResizeFields f = Opened(5, 5);
    ChoosePercent(f);
    f.width = 40000;
    WidthChanged(f);
    EXPECT_EQ(f.height, 40000);
    int w = 0, h = 0;
    ResultSize(f, ResizeEdit::None, w, h);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 2000);
    f = Opened(65535, 65535);
    f.width = INT_MAX;
    f.keepAspect = true;
    f.percent = false;
    WidthChanged(f);  // out of range: nothing follows, nothing overflows
    EXPECT_EQ(f.height, 65535);
    ChoosePercent(f);
    EXPECT_GT(f.width, 0);
}

// The side that follows never leaves its limits: it is pulled in and the other side follows it back.
TEST(ResizeFieldsTest, TheFollowingSideStaysWithinItsLimits) {
    enum How { kTypeWidth, kTypeHeight, kPreset800, kAspectOn };
    struct Case {
        int w0, h0;
        bool percent;
        How how;
        const char* typed;
        int width, height;
    } cases[] = {
        {40, 4000, false, kTypeWidth, "2000", 20, 2000},
        {100, 3000, false, kTypeWidth, "2000", 66, 2000},
        {4000, 40, false, kTypeHeight, "2000", 2000, 20},
        {10, 4000, false, kTypeWidth, "11", 10, 2000},  // both limits cannot hold: each stays in its own
        {40, 4000, true, kTypeWidth, "5000", 50, 50},
        {40, 4000, false, kPreset800, "", 20, 2000},
        {40, 4000, false, kAspectOn, "", 20, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w0 << "x" << c.h0 << " " << int(c.how) << " " << c.typed);
        ResizeFields f = Opened(c.w0, c.h0);
        if (c.percent) ChoosePercent(f);
        int w = 0, h = 0;
        switch (c.how) {
            case kTypeWidth:
                TypeWidth(f, c.typed);
                EXPECT_TRUE(f.height >= HeightRange(f).min && f.height <= HeightRange(f).max) << f.height;
                ResultSize(f, ResizeEdit::Width, w, h);  // OK with the focus still in the edit
                break;
            case kTypeHeight:
                f.height = QString::fromLatin1(c.typed).toInt();
                HeightChanged(f);
                LeaveHeight(f);
                break;
            case kPreset800:
                ApplyPreset(f, 800, 600);
                break;
            case kAspectOn:
                f.keepAspect = false;
                TypeWidth(f, "2000");
                LeaveWidth(f);
                f.keepAspect = true;
                AspectChanged(f);
                break;
        }
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        if (c.how == kTypeWidth && !c.percent) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

}  // namespace
