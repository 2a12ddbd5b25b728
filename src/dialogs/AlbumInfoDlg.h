#pragma once

#include "dialogs/InfoDialogLook.h"

// The album's title, author and description, and its picture count and file dates (shown only).
// The caller fills the fields, runs it and copies the three texts back on OK.
class CAlbumInfoDlg : public CInfoDialogBase {
public:
    explicit CAlbumInfoDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CAlbumInfoDlg"; }

    QString m_title, m_author, m_description;
    QString m_created, m_modified, m_pictureCount;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    QString HelpAnchor() const override { return QStringLiteral("Add_a_Text_Note_to_an_Album"); }
};
