#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <optional>

#include "platform/ui/FileFilter.h"
#include "res/Strings.h"

using res::Language;
using res::LoadString;

namespace {

// printf's (%d, %.2f) or, in a text that numbers them (%1, %2), those numbers: "%3o" there is %3
// before a unit.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression printf(QStringLiteral("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]"));
    static const QRegularExpression numbered(QStringLiteral("%[1-9][0-9]?"));
    const QRegularExpression& re = text.contains(QLatin1String("%1")) ? numbered : printf;
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();) out << it.next().captured();
    return out;
}

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value; a second one would otherwise store the
        // test's own value as the original. An empty optional records that the variable was not
        // set, which is different from set but empty.
        if (!m_saved.count(name))
            m_saved[name] =
                qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvGuard() {
        // A variable that was unset before is removed again, not left behind as an empty one.
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

}  // namespace

TEST(Strings, BothLanguagesHoldTheSameNumbersAndNoEmptyText) {
    const std::vector<int> en = res::StringNumbers(Language::English);
    // Vectors compare element by element, so the two tables must also give their numbers in the
    // same order.
    EXPECT_EQ(en, res::StringNumbers(Language::French));
    // Two empty tables would compare equal and the loop below would then check nothing.
    ASSERT_FALSE(en.empty());
    for (int id : en) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(LoadString(id, Language::English).isEmpty());
        EXPECT_FALSE(LoadString(id, Language::French).isEmpty());
    }
}

TEST(Strings, EveryNumberTheProgramUsesIsThere) {
    const int numbers[] = {102,   103,   128,   32773, 32776, 65000, 65001, 65004, 65005, 65009,
                           65010, 65011, 65032, 65033, 65034, 65035, 65036, 65037, 65038, 65039,
                           65040, 65041, 65042, 65043, 65044, 65064, 65065, 65066, 65067, 65068,
                           65069, 65070, 65100, 65101, 65102, 65103, 65104, 65105, 65106, 65107,
                           65108, 65109, 65110, 65111, 65112, 65204, 65205, 65206};
    for (int id : numbers) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(res::HasString(id, Language::English));
        EXPECT_TRUE(res::HasString(id, Language::French));
    }
}

TEST(Strings, EnglishTextsAreExact) {
    struct Case {
        int id;
        QString text;
    } cases[] = {
        {65206,
         QStringLiteral("You started Orvanel for the first time.\nAssociate picture files with Orvanel?")},
        {65100, QStringLiteral("No Albums. \nPress OK to create a New album")},
        {128,
         QStringLiteral("Orvanel\nAlbum\nPictureAlbum\nAlbums (*.alb)\n.alb\nPictureAlbum\nPicture Album")},
        {65110, QStringLiteral("Can't load file.")},
        {65044, QStringLiteral("Adjust Brightness/Contrast")},
        {65102, QStringLiteral("Are you sure you want to Delete the selected files?")},
        {102, QStringLiteral("File")},
        {32773, QStringLiteral("View")},
        {32776, QStringLiteral("Image")},
        {103, QStringLiteral("Tools")},
        {61042, QStringLiteral("90° Clockwise")},
        {61202, QStringLiteral("Error deleting ")},
        {61209, QStringLiteral("%.2fM in %d selected files")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoadString(c.id, Language::English), c.text);
    }
    // French keeps its space before "?", one that never leaves the mark alone on a line.
    EXPECT_EQ(
        LoadString(65206, Language::French),
        QStringLiteral(
            "Vous lancez Orvanel pour la première fois.\nAssocier les fichiers image à Orvanel\u00a0?"));
}

TEST(Strings, TranslationsKeepPlaceholdersLineBreaksAndFilterPatterns) {
    for (int id : res::StringNumbers(Language::English)) {
        SCOPED_TRACE(id);
        const QString en = LoadString(id, Language::English), fr = LoadString(id, Language::French);
        EXPECT_EQ(Placeholders(en), Placeholders(fr));
        EXPECT_EQ(en.count(u'\n'), fr.count(u'\n'));
        EXPECT_EQ(en.count(u'\r'), fr.count(u'\r'));
        EXPECT_EQ(en.endsWith(u' '), fr.endsWith(u' '));  // texts that a name is appended to
        // Only texts with a bar are treated as file filters. Their descriptions may be translated,
        // but the patterns must stay the same in both languages.
        if (!en.contains(u'|')) continue;
        std::vector<platform::ui::FileFilter> enFilters, frFilters;
        ASSERT_TRUE(platform::ui::ParseFileFilter(en, enFilters));
        ASSERT_TRUE(platform::ui::ParseFileFilter(fr, frFilters));
        // Stops the test on a mismatch, because the loop below indexes both vectors with one
        // counter.
        ASSERT_EQ(enFilters.size(), frFilters.size());
        for (size_t i = 0; i < enFilters.size(); ++i) EXPECT_EQ(enFilters[i].patterns, frFilters[i].patterns);
    }
}

TEST(Strings, DocumentStringFieldsAndProgramName) {
    res::SetLanguage(Language::French);
    EXPECT_EQ(res::ProgramName(), QStringLiteral("Orvanel"));
    EXPECT_EQ(res::LoadDocumentString(res::DocumentString::FilterExtension), QStringLiteral(".alb"));
    // The file type identifier names a registry key: it must not change with the language.
    EXPECT_EQ(res::LoadDocumentString(res::DocumentString::FileTypeId), QStringLiteral("PictureAlbum"));
    res::SetLanguage(Language::English);
    EXPECT_EQ(res::LoadDocumentString(res::DocumentString::FileTypeName), QStringLiteral("Picture Album"));
}

TEST(Strings, LoadStringFollowsTheCurrentLanguage) {
    res::SetLanguage(Language::French);
    EXPECT_EQ(LoadString(65109), QStringLiteral("Aucune image"));
    res::SetLanguage(Language::English);
    EXPECT_EQ(LoadString(65109), QStringLiteral("No Picture Files"));
    // A number without a text gives an empty string, and a negative one does the same.
    EXPECT_TRUE(LoadString(4242).isEmpty());
    EXPECT_TRUE(LoadString(-1).isEmpty());
}

// The expected order is ORVANEL_LANG, LC_ALL, LC_MESSAGES, LANG. The first locale variable that is
// not empty decides, even when it is not French: en_US in LC_ALL gives English although the two
// after it say fr_FR. Only the language part counts, so fr, fr_BE and fr_CA.UTF-8 all give French,
// and the override "FR" shows that its case does not matter.
TEST(Strings, LanguageComesFromOverrideThenLocale) {
    struct Case {
        const char *override, *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", Language::French},
        {nullptr, nullptr, nullptr, "fr", Language::French},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "C", Language::English},
        {nullptr, nullptr, "fr_CA.UTF-8", "en_GB.UTF-8", Language::French},
        {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8", Language::English},
        {nullptr, "", "", "fr_BE", Language::French},  // empty variables count as unset
        {"en", "fr_FR.UTF-8", nullptr, nullptr, Language::English},
        {"FR", nullptr, nullptr, "en_US.UTF-8", Language::French},
        {"de", nullptr, nullptr, "fr_FR", Language::French},  // an unknown override leaves it to the locale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.override ? c.override : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
                     << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-"));
        // Made anew for each case, so the environment is back to its old state before the next one
        // starts. All four variables are set or removed each time; a value inherited from the
        // shell could otherwise decide the result.
        EnvGuard env;
        env.Set("ORVANEL_LANG", c.override);
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(res::LanguageFromEnvironment(), c.expected);
    }
}
