/*
 * Turns a bar-separated filter text into a list of descriptions with their patterns, and works on
 * that list. ParseFileFilter builds it, ToQtNameFilters rewrites it for Qt, and MatchingFilter
 * tests a file name against it. The order of the list carries meaning: position i is filter index
 * i + 1.
 */
#include "platform/ui/FileFilter.h"

namespace platform::ui {

namespace {

// '*' matches any run, '?' one character; letter case is ignored, as on the device.
bool WildcardMatch(const QString& pattern, const QString& name) {
    if (pattern == u"*.*") return true;  // the device's "all files", names without a dot included
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // On a mismatch the latest '*' takes one more character and the rest is tried again.
            // With "*.jpg" and "a.b.jpg" the first dot matches, 'b' fails against 'j', and the
            // star grows until it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool ParseFileFilter(const QString& filter, std::vector<FileFilter>& filters) {
    filters.clear();
    QString body = filter;
    const qsizetype end = body.indexOf(u"||");
    if (end >= 0) {
        // The first "||" must be the very end: in "A|*.a||" it lies at 5, and 5 + 2 is the size,
        // 7.
        if (end + 2 != body.size()) return false;
        body.truncate(end);
    }
    if (body.isEmpty()) return false;
    const QStringList fields = body.split(u'|');
    if (fields.size() % 2 != 0) return false;
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        FileFilter f;
        f.description = fields[i].trimmed();
        for (const QString& p : fields[i + 1].split(u';')) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty()) f.patterns << pattern;
        }
        if (f.description.isEmpty() || f.patterns.isEmpty()) {
            // Filters already added are dropped, so a failure leaves an empty list, not a partial
            // one.
            filters.clear();
            return false;
        }
        filters.push_back(f);
    }
    return true;
}

QStringList ToQtNameFilters(const std::vector<FileFilter>& filters) {
    QStringList out;
    for (const FileFilter& f : filters)
        out << f.description + QStringLiteral(" (") + f.patterns.join(u' ') + u')';
    return out;
}

int MatchingFilter(const std::vector<FileFilter>& filters, const QString& fileName) {
    for (size_t i = 0; i < filters.size(); ++i) {
        for (const QString& pattern : filters[i].patterns)
            if (WildcardMatch(pattern, fileName)) return int(i) + 1;
    }
    return 0;
}

}  // namespace platform::ui
