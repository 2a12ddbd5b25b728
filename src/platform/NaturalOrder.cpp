#include "platform/NaturalOrder.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace platform {

// QCollator: the locale's collation with its numeric mode, rather than a comparison of our own.
std::vector<uint32_t> NaturalOrder(const std::vector<const QString*>& texts) {
    // The C locale collates by code points, numeric mode or not: a run without a locale of its own
    // (LANG=C) sorts as in English.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString* text : texts) keys.push_back(collator.sortKey(*text));
    std::vector<uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

}  // namespace platform
