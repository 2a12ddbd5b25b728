#pragma once

#include "dialogs/InfoDialogLook.h"

class Settings;

// The settings that have controls. FillFrom before DoModal; ApplyTo after OK copies the choices
// into the settings and into the writers' process-wide copies (g_jpegQuality, g_lzwCompression).
class COptionsDlg : public CInfoDialogBase {
public:
    explicit COptionsDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "COptionsDlg"; }

    void FillFrom(const Settings& settings);
    void ApplyTo(Settings& settings) const;

    bool m_downscale = false;
    int m_sizeIndex = -1;
    bool m_buffer = false;
    bool m_welcome = false;
    int m_delay = 0;
    bool m_autoRotate = false;
    bool m_panScan = false;
    int m_qualityIndex = -1;
    bool m_lzw = false;
    bool m_colourManagement = true;  // shown in the desktop presentation only

    static constexpr int kMinDelay = 1;
    static constexpr int kMaxDelay = 30;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnKillFocus(int id) override;
    QString HelpAnchor() const override { return QStringLiteral("Settings"); }
};
