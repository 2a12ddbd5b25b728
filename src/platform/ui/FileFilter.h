#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui {

// One choice of a file dialog's type list.
struct FileFilter {
    QString description;   // "JPEG (*.jpg, *.jpeg)"
    QStringList patterns;  // {"*.jpg", "*.jpeg"}
};

// Splits the device's filter form, description and patterns alternating between bars and the whole
// ended by an empty field: "JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||". Patterns within a field
// are separated by ';' and trimmed. The closing "||" may be missing. Fails on an empty text, on a
// description without its patterns, on an empty description or pattern field, and on text after the end.
bool ParseFileFilter(const QString& filter, std::vector<FileFilter>& filters);

// The same list in the form Qt's file dialogs take: "JPEG (*.jpg, *.jpeg) (*.jpg *.jpeg)". The patterns
// are appended in parentheses even when the description shows them, since Qt reads the patterns from
// the last parenthesised group.
QStringList ToQtNameFilters(const std::vector<FileFilter>& filters);

// The 1-based index of the first filter with a pattern matching the file name (wildcards * and ?, no
// regard to letter case), or 0.
int MatchingFilter(const std::vector<FileFilter>& filters, const QString& fileName);

}  // namespace platform::ui
