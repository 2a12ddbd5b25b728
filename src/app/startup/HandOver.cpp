/*
 * Builds and reads the message by which a second start passes its command line to the running
 * program.
 */
#include "app/startup/HandOver.h"

#include "app/startup/CommandLine.h"

namespace app {

namespace {
QByteArray Word() {
    return QByteArray(kHandOverWord);
}
}  // namespace

QByteArray MakeHandOver(const QString& commandLine) {
    return Word() + '\n' + commandLine.toUtf8();
}

// `commandLine` is filled only for WithText and is empty otherwise. The word followed directly by
// other text, without the line break, is NotOne.
HandOverKind ReadHandOver(const QByteArray& message, QString& commandLine) {
    commandLine.clear();
    if (message == Word()) return HandOverKind::FromStore;
    if (!message.startsWith(Word() + '\n')) return HandOverKind::NotOne;
    // The extra 1 skips the line break.
    commandLine = QString::fromUtf8(message.mid(Word().size() + 1));
    return HandOverKind::WithText;
}

int HandOverPathBytes(const QString& commandLine) {
    return int(ReadCommandLine(commandLine).path.toUtf8().size());
}

}  // namespace app
