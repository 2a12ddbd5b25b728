#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>

#include "platform/qt/dialog/Dialog.h"

namespace dlgtest {

// Runs `dialog` modally; `user` acts on it once it is up. A dialog the user left open is cancelled.
inline int RunModal(platform::CDialog& dialog, const std::function<void()>& user) {
    QTimer::singleShot(0, qApp, [&dialog, user] {
        user();
        if (dialog.IsRunning()) dialog.Cancel();
    });
    return dialog.DoModal();
}

}  // namespace dlgtest
