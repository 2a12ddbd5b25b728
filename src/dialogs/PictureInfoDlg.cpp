#include "dialogs/PictureInfoDlg.h"

#include <QDateTime>

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "dialogs/LocalDates.h"
#include "platform/Presentation.h"
#include "platform/shell/SendFile.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "res/Strings.h"
#include "res/dialogs/DialogTemplates.h"

namespace {
constexpr int kSizeFormat = 61472;  // "%dx%d"
constexpr int kRawPreview = 63000;  // "%1, RAW preview, %2 × %3 sensor"
}

CPictureInfoDlg::CPictureInfoDlg(QWidget* parent)
    : CInfoDialogBase(platform::Presentation::Current().Rules().cameraInfo ? res::PictureInfoWithCameraTemplate()
                                                                         : res::PictureInfoDialogTemplate(),
                      parent) {}

void CPictureInfoDlg::FillCamera(const Image& picture) {
    for (QString& field : m_cameraFields) field.clear();
    m_geoUri.clear();
    const CameraData* camera = picture.m_pixels ? picture.m_pixels->camera.get() : nullptr;
    if (!camera) return;
    m_cameraFields[0] = camera->Camera();
    m_cameraFields[1] = camera->lens;
    const QDateTime taken = QDateTime::fromString(camera->dateTaken, Qt::ISODate);
    if (taken.isValid()) m_cameraFields[2] = LocalDateTime(taken.toSecsSinceEpoch());
    QStringList exposure;
    if (!camera->exposureTime.isEmpty()) exposure << camera->exposureTime;
    if (camera->aperture > 0) exposure << QStringLiteral("f/%1").arg(camera->aperture, 0, 'g', 3);
    if (camera->iso > 0) exposure << QStringLiteral("ISO %1").arg(camera->iso);
    if (camera->focalLength > 0) exposure << QStringLiteral("%1 mm").arg(camera->focalLength, 0, 'g', 4);
    m_cameraFields[3] = exposure.join(QStringLiteral(", "));
    m_cameraFields[4] = camera->flash;
    if (camera->hasPosition) {
        const QString lat = QString::number(camera->latitude, 'f', 6), lon = QString::number(camera->longitude, 'f', 6);
        m_cameraFields[5] = lat + QStringLiteral(", ") + lon;
        m_geoUri = QStringLiteral("geo:") + lat + QLatin1Char(',') + lon;
    }
}

bool CPictureInfoDlg::OnCommand(int id) {
    if (id != res::kCameraPosition || m_geoUri.isEmpty()) return CInfoDialogBase::OnCommand(id);
    platform::shell::OpenWithDesktop(m_geoUri);
    return true;
}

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
    FillCamera(picture);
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
    // Without a picture the members keep what they hold.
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
    if (Template().Find(res::kFirstCameraValue))
        for (int i = 0; i < res::kCameraRows; ++i) dx.Text(res::kFirstCameraValue + i, m_cameraFields[i]);
}
