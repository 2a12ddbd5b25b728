#pragma once

#include "platform/qt/dialog/Dialog.h"

// The look the album, picture and options dialogs share: an orange band of 20 pixels with the title
// line 1013 in white, a dark body, white texts.
class CInfoDialogBase : public platform::CDialog {
public:
    CInfoDialogBase(const res::DialogTemplate& tmpl, QWidget* parent) : CDialog(tmpl, parent) {
        m_look = platform::DialogLook::Banded();
    }
};
