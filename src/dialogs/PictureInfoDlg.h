#pragma once

#include "dialogs/InfoDialogLook.h"

class Image;

// One picture's author and description, with its file name, type, size and file dates (shown
// only). Set m_picture before DoModal: the dialog fills its fields from it when it opens. On OK the
// caller gives m_author and m_description to the picture.
class CPictureInfoDlg : public CInfoDialogBase {
public:
    explicit CPictureInfoDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CPictureInfoDlg"; }

    const Image* m_picture = nullptr;
    QString m_name, m_author, m_description;
    QString m_created, m_modified, m_type, m_size;
    // The camera's data, where the template shows it: camera, lens, taken, exposure, flash, position.
    QString m_cameraFields[6];
    // "geo:LAT,LON" of the position, which a click on it opens; empty without one.
    QString m_geoUri;

    // The fields from a picture: its texts, "%dx%d" of its last decode ("0x0" before any), and the
    // creation and last write times of its file in the user's locale (empty when the file cannot be
    // asked).
    void FillFrom(const Image& picture);
    void FillCamera(const Image& picture);

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnCommand(int id) override;
    void OnInitDialog() override;
    QString HelpAnchor() const override { return QStringLiteral("Add_a_Text_Note_to_an_Image"); }
};
