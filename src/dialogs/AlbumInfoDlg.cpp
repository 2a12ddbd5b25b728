/*
 * Ties six text items of the album dialog to its string members, one item id for each, in one
 * exchange routine.
 */
#include "dialogs/AlbumInfoDlg.h"

#include "res/dialogs/DialogTemplates.h"

CAlbumInfoDlg::CAlbumInfoDlg(QWidget* parent) : CInfoDialogBase(res::AlbumInfoDialogTemplate(), parent) {}

void CAlbumInfoDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(1027, m_title);
    dx.Text(1024, m_author);
    dx.Text(1043, m_description);
    dx.Text(1048, m_created);
    dx.Text(1049, m_modified);
    dx.Text(1050, m_pictureCount);
}
