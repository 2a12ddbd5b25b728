#pragma once

#include <QString>

namespace res {

enum class Language { English, French };

// The string of that number in the current language; empty when the table has none.
QString LoadString(int id);

// The language is chosen once from ORVANEL_LANG ("en" or "fr") or else the locale; tests may set it.
Language CurrentLanguage();
void SetLanguage(Language language);

}  // namespace res
