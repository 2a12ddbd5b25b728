#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "support/TestSupport.h"

namespace apptest {

// A private world for one test: device root, registry, config, data and runtime folders in a temporary
// folder, so nothing reaches the user's real home.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();

    const std::string& root() const { return dir_.path(); }
    QString Host(const QString& relative) const;  // host path below the device root
    // The environment a child process gets: this sandbox's variables, offscreen.
    QStringList Environment() const;

    // Child processes get an offscreen screen of that size (and device pixel ratio) instead of the
    // platform's default one.
    void SetScreen(int width, int height, int devicePixelRatio = 1);

    // Writes a JPEG of that size with a gradient, creating the folders.
    void WriteJpeg(const QString& relative, int width, int height) const;

private:
    testsupport::TempDir dir_;
    testsupport::PrivateUserFolders folders_;
    QString platform_ = QStringLiteral("offscreen");
};

}  // namespace apptest
