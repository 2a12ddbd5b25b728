#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, switched with QT_LOGGING_RULES ("orvanel.core.debug=true",
// "orvanel.*=false"). Failures the user sees in a message box are not logged again; the silent ones
// (a picture that does not decode, settings that cannot be written, a folder that cannot be listed,
// desktop files that cannot be written) are, as warnings or information. Debug messages are off
// unless a rule turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcCore)      // orvanel.core: decoding and encoding pictures
Q_DECLARE_LOGGING_CATEGORY(lcAlbum)     // orvanel.album: album files, population
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // orvanel.settings: the settings store, file types
Q_DECLARE_LOGGING_CATEGORY(lcFs)        // orvanel.fs: files, folders, storage cards
Q_DECLARE_LOGGING_CATEGORY(lcShell)     // orvanel.shell: picture loader, desktop files, programs started
Q_DECLARE_LOGGING_CATEGORY(lcApp)       // orvanel.app: start-up, hand-over, commands, help
Q_DECLARE_LOGGING_CATEGORY(lcScript)    // orvanel.script: the scripted mode
