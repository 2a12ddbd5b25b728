/*
 * Builds the resource path of the bundled help page from a language tag and one fixed file name.
 */
#include "res/HelpPages.h"

namespace res {

QString HelpFileName() {
    return QStringLiteral("ovview.htm");
}

QString LanguageTag(Language language) {
    return language == Language::French ? QStringLiteral("fr") : QStringLiteral("en");
}

QString HelpPagePath(Language language) {
    return QStringLiteral(":/help/%1/%2").arg(LanguageTag(language), HelpFileName());
}

}  // namespace res
