/*
 * Defines the logging categories, each enabled from information level upward until a logging rule
 * says otherwise.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcCore, "orvanel.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAlbum, "orvanel.album", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "orvanel.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFs, "orvanel.fs", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "orvanel.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "orvanel.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScript, "orvanel.script", QtInfoMsg)
