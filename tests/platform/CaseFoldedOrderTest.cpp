#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "platform/CaseFoldedOrder.h"

namespace {

QStringList Sorted(const QStringList& texts, platform::FoldedTies ties) {
    std::vector<const QString*> pointers;
    for (const QString& t : texts) pointers.push_back(&t);
    QStringList sorted;
    for (uint32_t i : platform::CaseFoldedOrder(pointers, ties)) sorted << texts[int(i)];
    return sorted;
}

// Case is folded letter by letter, in ASCII, beyond it and in a surrogate pair (Deseret, which has
// cases), and texts equal without case keep their order or go by their exact text.
TEST(CaseFoldedOrderTest, FoldsEveryKindOfLetter) {
    // Capital and small long I: unfolded the capital comes first, folded the letter after it decides.
    const QString capital = QString::fromUcs4(U"\U00010400y"), small = QString::fromUcs4(U"\U00010428x");
    struct Case {
        QStringList texts;
        platform::FoldedTies ties;
        QStringList sorted;
    } cases[] = {
        {{"b.JPG", "A.jpg", "a.jpg", "C.jpg"}, platform::FoldedTies::ByIndex, {"A.jpg", "a.jpg", "b.JPG", "C.jpg"}},
        {{"b.JPG", "a.jpg", "A.jpg", "C.jpg"}, platform::FoldedTies::ByExactText, {"A.jpg", "a.jpg", "b.JPG", "C.jpg"}},
        {{QString::fromUtf8("\xc3\x89t\xc3\xa9"), QString::fromUtf8("\xc3\xa9tang"), "f", "E"},
         platform::FoldedTies::ByIndex,
         {"E", "f", QString::fromUtf8("\xc3\xa9tang"), QString::fromUtf8("\xc3\x89t\xc3\xa9")}},
        {{capital, small}, platform::FoldedTies::ByIndex, {small, capital}},
        {{"img_10", "IMG_2", "", "img_1"}, platform::FoldedTies::ByIndex, {"", "img_1", "img_10", "IMG_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(' ').toStdString());
        EXPECT_EQ(Sorted(c.texts, c.ties), c.sorted);
    }
}

}  // namespace
