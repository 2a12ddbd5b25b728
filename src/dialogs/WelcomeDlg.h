#pragma once

#include "platform/qt/dialog/Dialog.h"

// The first screen of a start without argument: four ways to begin and whether it shows again.
// DoModal gives the row chosen: 1 new album, 2 open an album, 3 browse a folder, 4 browse the
// storage cards (OK gives 1, Cancel 2, as the device's codes), 5 a file or folder dropped on it.
class CWelcomeDlg : public platform::CDialog {
public:
    enum Result { kNewAlbum = 1, kOpenAlbum = 2, kBrowseFolder = 3, kBrowseCards = 4, kDropped = 5 };

    explicit CWelcomeDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CWelcomeDlg"; }

    bool m_alwaysShow = false;  // box 1007, read however the dialog ends
    QString m_droppedPath;      // host path of what was dropped (kDropped)

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnCancel() override;
    QString HelpAnchor() const override { return QStringLiteral("The_Welcome_Screen"); }

private:
    void Choose(int result, int button, bool fromLabel);
};
