#include "res/Strings.h"

namespace res {

namespace {
Language g_language = Language::English;
}

QString LoadString(int) { return QString(); }
Language CurrentLanguage() { return g_language; }
void SetLanguage(Language language) { g_language = language; }

}  // namespace res
