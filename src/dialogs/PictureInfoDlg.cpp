#include "dialogs/PictureInfoDlg.h"

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "dialogs/LocalDates.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "res/Strings.h"
#include "res/dialogs/DialogTemplates.h"

namespace {
constexpr int kSizeFormat = 61472;  // "%dx%d"
constexpr int kRawPreview = 63000;  // "%1, RAW preview, %2 × %3 sensor"
}

CPictureInfoDlg::CPictureInfoDlg(QWidget* parent)
    : CInfoDialogBase(res::PictureInfoDialogTemplate(), parent) {}

void CPictureInfoDlg::FillFrom(const Image& picture) {
    m_name = platform::fs::ShownFile(picture.GetFolder(), picture.GetName());
    m_description = picture.GetDescription();
    m_author = picture.GetAuthor();
    m_type = picture.m_type;
    // A RAW file shows the preview the camera stored; the type line says so and what the sensor holds.
    if (picture.m_pixels && picture.m_pixels->metadata.sensorWidth > 0)
        m_type = res::LoadString(kRawPreview)
                     .arg(m_type)
                     .arg(picture.m_pixels->metadata.sensorWidth)
                     .arg(picture.m_pixels->metadata.sensorHeight);
    const int w = picture.m_pixels ? picture.m_pixels->sourceWidth : 0;
    const int h = picture.m_pixels ? picture.m_pixels->sourceHeight : 0;
    QString size = res::LoadString(kSizeFormat);
    const int first = int(size.indexOf(QLatin1String("%d")));
    if (first >= 0) size.replace(first, 2, QString::number(w));
    size.replace(QLatin1String("%d"), QString::number(h));
    m_size = size;
    platform::fs::FileTimes times;
    if (platform::fs::GetTimes(picture.GetPath(), times)) {
        m_created = LocalDateTime(times.created);
        m_modified = LocalDateTime(times.modified);
    } else {
        m_created.clear();
        m_modified.clear();
    }
}

void CPictureInfoDlg::OnInitDialog() {
    if (m_picture) FillFrom(*m_picture);
    CDialog::OnInitDialog();
}

void CPictureInfoDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(1053, m_name);
    dx.Text(1024, m_author);
    dx.Text(1043, m_description);
    dx.Text(1048, m_created);
    dx.Text(1049, m_modified);
    dx.Text(1051, m_type);
    dx.Text(1052, m_size);
}
