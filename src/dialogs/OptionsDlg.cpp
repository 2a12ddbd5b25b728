#include "dialogs/OptionsDlg.h"

#include <QComboBox>

#include "core/CodecSettings.h"
#include "core/colour/ColourTransform.h"
#include "platform/qt/dialog/DialogControls.h"
#include "res/dialogs/DialogTemplates.h"
#include "settings/Settings.h"

namespace {
constexpr int kDownscale = 1057;
constexpr int kSizeList = 1058;
constexpr int kDelay = 1061;
constexpr int kDelaySpin = 1063;
constexpr int kQualityList = 1062;
// What the size list shows while downscaling is off: "800x600".
constexpr int kSizeShownWhenOff = 2;
}  // namespace

COptionsDlg::COptionsDlg(QWidget* parent) : CInfoDialogBase(res::OptionsDialogTemplate(), parent) {}

void COptionsDlg::FillFrom(const Settings& s) {
    m_downscale = s.rescaleType != 0;
    m_sizeIndex = s.rescaleType - 1;
    m_buffer = s.prebufferImages != 0;
    m_welcome = s.showWelcome != 0;
    m_delay = s.slideShowDelay;
    m_autoRotate = s.slideShowAutoRotate != 0;
    m_panScan = s.slideShowPanScan != 0;
    m_qualityIndex = s.jpegQuality;
    m_lzw = s.lzwCompression != 0;
    m_colourManagement = s.colourManagement != 0;
}

void COptionsDlg::ApplyTo(Settings& s) const {
    s.prebufferImages = m_buffer ? 1 : 0;
    s.showWelcome = m_welcome ? 1 : 0;
    s.rescaleType = m_downscale ? m_sizeIndex + 1 : 0;
    s.jpegQuality = m_qualityIndex;
    s.lzwCompression = m_lzw ? 1 : 0;
    s.slideShowDelay = m_delay;
    s.slideShowAutoRotate = m_autoRotate ? 1 : 0;
    s.slideShowPanScan = m_panScan ? 1 : 0;
    g_jpegQuality = m_qualityIndex;
    g_lzwCompression = m_lzw ? 1 : 0;
    s.colourManagement = m_colourManagement ? 1 : 0;
    colour::SetEnabled(m_colourManagement);
}

void COptionsDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(kDownscale, m_downscale);
    dx.Index(kSizeList, m_sizeIndex);
    dx.Check(1054, m_buffer);
    dx.Check(1007, m_welcome);
    dx.Number(kDelay, m_delay);
    dx.Check(1064, m_autoRotate);
    dx.Check(1065, m_panScan);
    dx.Index(kQualityList, m_qualityIndex);
    dx.Check(1066, m_lzw);
    dx.Check(1067, m_colourManagement);
}

void COptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_downscale) {
        if (auto* sizes = Item<QComboBox>(kSizeList)) {
            // This row is set in the control only, leaving m_sizeIndex alone. Ticking the box
            // later reads the list again, so without another choice row 2 becomes the size.
            sizes->setCurrentIndex(kSizeShownWhenOff);
            sizes->setEnabled(false);
        }
    }
    if (auto* quality = Item<QComboBox>(kQualityList)) quality->setCurrentIndex(m_qualityIndex);
    if (auto* spin = Item<platform::SpinArrows>(kDelaySpin)) {
        // The range alone must not rewrite the delay the edit shows.
        QLineEdit* buddy = spin->Buddy();
        spin->SetBuddy(nullptr);
        spin->SetRange(kMinDelay, kMaxDelay);
        spin->SetPosition(m_delay);
        spin->SetBuddy(buddy);
    }
}

bool COptionsDlg::OnCommand(int id) {
    if (id != kDownscale) return false;
    UpdateData(true);
    if (QWidget* sizes = GetDlgItem(kSizeList)) sizes->setEnabled(m_downscale);
    return true;
}

void COptionsDlg::OnKillFocus(int id) {
    if (id != kDelay) return;
    // A failed read ends here, without writing the members over what was typed. After a good read,
    // 45 becomes 30 and 0 becomes 1; writing everything back loses no other choice, as all
    // controls were just read.
    if (!UpdateData(true)) return;
    m_delay = qBound(kMinDelay, m_delay, kMaxDelay);
    UpdateData(false);
}
