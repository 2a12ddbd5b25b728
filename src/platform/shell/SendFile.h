#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace platform::shell {

// Hands a picture to the desktop's mail program (as an attachment) or to its Bluetooth sender.
enum class SendKind { Mail, Beam };

enum class SendResult {
    Started,
    NoProgram,   // xdg-email or bluetooth-sendto is not installed
    CopyFailed,  // the private copy of the file could not be made
    StartFailed  // the program was found but did not start
};

// The program is looked up through PATH at every call and started with an argument vector, never
// through a shell. It gets a copy of the file in a private folder (mode 0700) kept until the program
// ends, by an absolute path, so no file name can pass for an option. The copy is named "picture-N"
// with the original's extension, never the user's name, which could hold the program's own syntax.
// `program` receives the name of the program asked for.
SendResult SendFile(SendKind kind, const QString& devicePath, QString& program);

// True when the program of that kind is in PATH now.
bool CanSend(SendKind kind);

// The executable of that name in PATH as it is now, or empty.
std::string FindInPath(const std::string& name);

// The argument vector each program gets for a file (without the program itself).
QStringList SendArguments(SendKind kind, const std::string& hostCopy);

// Opens a URI ("geo:48.858,2.294") with the desktop's program for it: xdg-open from PATH, given the
// URI as its one argument (never through a shell). False when xdg-open is missing or does not start.
bool OpenWithDesktop(const QString& uri);

// Removes the private copies made so far; the program calls it as it ends.
void RemoveSentCopies();

}  // namespace platform::shell
