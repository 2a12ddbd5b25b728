#pragma once

#include <QByteArray>

namespace platform {

// The single-instance channel's messages are one line each: the payload with '\n' and '\\' escaped,
// then '\n'. The peer is another process and may send anything.
QByteArray FrameMessage(const QByteArray& payload);
// `line` without its '\n'. False for an escape the framing never makes.
bool UnframeMessage(const QByteArray& line, QByteArray& payload);

}  // namespace platform
