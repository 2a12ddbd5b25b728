/*
 * Turns a payload into a single line and back with backslash escapes, so that a raw newline can
 * only mean the end of a message.
 */
#include "platform/qt/MessageFrame.h"

namespace platform {

QByteArray FrameMessage(const QByteArray& payload) {
    QByteArray out;
    out.reserve(payload.size() + 1);
    for (char c : payload) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '\n';
    return out;
}

bool UnframeMessage(const QByteArray& line, QByteArray& payload) {
    payload.clear();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\\') {
            payload += c;
            continue;
        }
        // A backslash that ends the line has nothing to escape, so the line is refused; `payload`
        // then still holds what was decoded before it.
        if (++i >= line.size()) return false;
        if (line[i] == '\\')
            payload += '\\';
        else if (line[i] == 'n')
            payload += '\n';
        else
            return false;
    }
    return true;
}

}  // namespace platform
