#pragma once

#include <QString>

#include "res/Strings.h"

namespace res {

// The help file's name, as the help links give it ("file:ovview.htm#anchor").
QString HelpFileName();
// The bundled help page of a language, as a resource path (":/help/en/ovview.htm").
QString HelpPagePath(Language language);
// "en" or "fr".
QString LanguageTag(Language language);

}  // namespace res
