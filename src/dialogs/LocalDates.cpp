/*
 * Formats file times for display in the local time zone.
 */
#include "dialogs/LocalDates.h"

#include <QDateTime>
#include <QLocale>

QString LocalDateTime(int64_t seconds) {
    return QLocale::system().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}
