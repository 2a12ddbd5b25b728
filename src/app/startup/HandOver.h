#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// What a second start sends the running one: the word the device's program answered to, a line break,
// and the second start's command line as it stands (the path in double quotes), in UTF-8. The bare
// word is an older sender's, which left its command line in the store as OpenAlbumParam.
constexpr const char* kHandOverWord = "BelvarescoView";
// The longest path that travels; a longer one is refused by its sender.
constexpr int kMaxHandOverPathBytes = 4096;
// "The path is too long to hand over to the running Orvanel (%1 bytes, at most %2): %3"
constexpr int kPathTooLongToHandOver = 61850;

QByteArray MakeHandOver(const QString& commandLine);

enum class HandOverKind { NotOne, WithText, FromStore };
HandOverKind ReadHandOver(const QByteArray& message, QString& commandLine);

// The bytes of the path inside a command line, as they would travel.
int HandOverPathBytes(const QString& commandLine);

}  // namespace app
