/*
 * Looks up texts by number in the built-in table of the chosen language. The language is held in
 * one variable that is filled on first use or by SetLanguage, and the lookups without a language
 * argument go through it. Texts already handed out do not change when the language does.
 */
#include "res/Strings.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "res/StringTableData.h"

namespace res {

namespace {

// Empty until CurrentLanguage or SetLanguage first gives it a value.
std::optional<Language> g_language;

detail::StringTable TableFor(Language language) {
    return language == Language::French ? detail::FrenchStrings() : detail::EnglishStrings();
}

// The binary search relies on the table being sorted by number. It stops at the first entry not
// below `id`, which may be a different number or the end, hence both tests.
const detail::StringEntry* Find(int id, Language language) {
    const detail::StringTable table = TableFor(language);
    const detail::StringEntry* end = table.entries + table.count;
    const detail::StringEntry* it = std::lower_bound(
        table.entries, end, id, [](const detail::StringEntry& e, int number) { return e.number < number; });
    return it != end && it->number == id ? it : nullptr;
}

QString Variable(const char* name) {
    return qEnvironmentVariable(name).trimmed();
}

}  // namespace

QString LoadString(int id) {
    return LoadString(id, CurrentLanguage());
}

// An empty result can also come from an entry whose text is empty; HasString tells the two apart.
QString LoadString(int id, Language language) {
    const detail::StringEntry* e = Find(id, language);
    return e ? QString::fromUtf16(e->text, e->length) : QString();
}

bool HasString(int id, Language language) {
    return Find(id, language) != nullptr;
}

std::vector<int> StringNumbers(Language language) {
    const detail::StringTable table = TableFor(language);
    std::vector<int> numbers;
    numbers.reserve(table.count);
    for (size_t i = 0; i < table.count; ++i) numbers.push_back(table.entries[i].number);
    return numbers;
}

Language LanguageFromEnvironment() {
    const QString chosen = Variable("ORVANEL_LANG").toLower();
    if (chosen == u"fr") return Language::French;
    if (chosen == u"en") return Language::English;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable with content decides even when it is not French: LC_ALL=C with
        // LANG=fr_FR gives English.
        const QString locale = Variable(name);
        if (!locale.isEmpty())
            return locale.startsWith(u"fr", Qt::CaseInsensitive) ? Language::French : Language::English;
    }
    return Language::English;
}

Language CurrentLanguage() {
    if (!g_language) g_language = LanguageFromEnvironment();
    return *g_language;
}

void SetLanguage(Language language) {
    g_language = language;
}

// The enum value is the index of the line within string 128, so FilterName (3) is the fourth. A
// missing line gives an empty string.
QString LoadDocumentString(DocumentString field) {
    return LoadString(128).split(u'\n').value(int(field));
}

QString ProgramName() {
    return LoadDocumentString(DocumentString::WindowTitle);
}

}  // namespace res
