/*
 * Tests parsing of filter strings in which descriptions and pattern lists alternate between bars,
 * their conversion to Qt's name filters, and the choice of a filter for a file name. Parsing
 * replaces the caller's list, and the other two functions work on that list.
 */
#include <gtest/gtest.h>

#include "platform/ui/FileFilter.h"

using namespace platform::ui;

TEST(FileFilter, SplitsTheDeviceForm) {
    std::vector<FileFilter> f;
    ASSERT_TRUE(ParseFileFilter(QStringLiteral("JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||"), f));
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, QStringLiteral("JPEG Files (*.jpg)"));
    EXPECT_EQ(f[0].patterns, QStringList{QStringLiteral("*.jpg")});
    EXPECT_EQ(f[1].patterns, QStringList{QStringLiteral("*.*")});

    ASSERT_TRUE(ParseFileFilter(
        QStringLiteral("All Picture Files (*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff)|*.jpg;"
                       "*.jpeg;*.bmp;*.gif;*.tif;*.tiff|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|"
                       "TIFF (*.tif, *.tiff)|*.tif;*.tiff|GIF (*.gif)|*.gif|BMPs (*.bmp)|*.bmp||"),
        f));
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].patterns.size(), 6);
    EXPECT_EQ(f[1].description, QStringLiteral("JPEG (*.jpg, *.jpeg)"));
    EXPECT_EQ(f[1].patterns, (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}));

    ASSERT_TRUE(ParseFileFilter(QStringLiteral("Album Files|*.alb"), f));  // closing bars left out
    ASSERT_EQ(f.size(), 1u);
    // Spaces around a pattern are trimmed and blank entries dropped, leaving two patterns out of
    // three.
    ASSERT_TRUE(ParseFileFilter(QStringLiteral("Odd| *.a ; ;*.b ||"), f));
    EXPECT_EQ(f[0].patterns, (QStringList{QStringLiteral("*.a"), QStringLiteral("*.b")}));
}

TEST(FileFilter, RefusesMalformedFilters) {
    // These lack a pattern list or a description, hold only blank patterns, or have closing bars
    // before the end.
    const char* cases[] = {
        "",         "||",          "Pictures",       "Pictures||",    "Pictures|*.jpg|Other||",
        "|*.jpg||", "Pictures|||", "Pictures| ; ||", "A|*.a||B|*.b||"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // The list starts with one element to prove that a failed parse empties it.
        std::vector<FileFilter> f(1);
        EXPECT_FALSE(ParseFileFilter(QString::fromUtf8(c), f));
        EXPECT_TRUE(f.empty());
    }
}

TEST(FileFilter, QtFormAndMatching) {
    std::vector<FileFilter> f;
    ASSERT_TRUE(ParseFileFilter(
        QStringLiteral("JPEG(*.jpg, *.jpeg)|*.jpg;*.jpeg|TIFF (*.tiff, *.tif)|*.tif|All (*.*)|*.*||"), f));
    // The description keeps its own bracketed text and the real patterns are appended. They may
    // differ: the second filter mentions *.tiff but matches only *.tif, so x.tiff falls through to
    // the third.
    EXPECT_EQ(ToQtNameFilters(f), (QStringList{QStringLiteral("JPEG(*.jpg, *.jpeg) (*.jpg *.jpeg)"),
                                               QStringLiteral("TIFF (*.tiff, *.tif) (*.tif)"),
                                               QStringLiteral("All (*.*) (*.*)")}));
    struct Case {
        const char* name;
        // Counts from one, with 0 for no match. The first matching filter wins, letter case is
        // ignored, and *.* accepts README although it has no dot.
        int index;
    } cases[] = {{"a.jpg", 1},  {"A.JPEG", 1}, {"scan.Tif", 2},
                 {"x.tiff", 3}, {"README", 3}, {"a.jpg.bak", 3}};
    for (const Case& c : cases) EXPECT_EQ(MatchingFilter(f, QString::fromUtf8(c.name)), c.index) << c.name;

    ASSERT_TRUE(ParseFileFilter(QStringLiteral("One|img?.b*p||"), f));
    // A question mark takes exactly one character and a star may take none, so img5.bp matches but
    // img.bmp and img55.bmp do not.
    EXPECT_EQ(MatchingFilter(f, QStringLiteral("img5.bmp")), 1);
    EXPECT_EQ(MatchingFilter(f, QStringLiteral("img5.bp")), 1);
    EXPECT_EQ(MatchingFilter(f, QStringLiteral("img.bmp")), 0);
    EXPECT_EQ(MatchingFilter(f, QStringLiteral("img55.bmp")), 0);
}
