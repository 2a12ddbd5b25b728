#pragma once

#include <array>
#include <memory>

#include "core/ops/Histogram.h"
#include "dialogs/HistogramBars.h"
#include "platform/gdi/Bitmap.h"
#include "platform/qt/dialog/Dialog.h"

class Image;

namespace dialogs {

// The histogram of the current picture for luminance, red, green or blue, with the channel's mean and
// median. Computed once when the dialog opens; it changes nothing and is closed with its close box.
class CHistogramDlg : public platform::CDialog {
public:
    explicit CHistogramDlg(QWidget* parent = nullptr);
    const char* ClassName() const override { return "CHistogramDlg"; }

    void SetPicture(const Image* image) { m_picture = image; }
    // The four histograms, their statistics and bar pictures, then a repaint.
    void ComputeHistogram();

    const Image* m_picture = nullptr;
    Histogram m_histogram;
    std::array<BarHeights, 4> m_barHeights{};
    std::array<std::unique_ptr<platform::Bitmap>, 4> m_barBitmaps;
    int m_channel = kHistLuminance;

    // Left edge of the 204 x 100 bars in a client area `clientWidth` wide.
    static int BarsLeft(int clientWidth) { return (clientWidth - 204) / 2; }

protected:
    void OnInitDialog() override;
    void OnChange(int id) override;
    void OnSize(int width, int height) override;
    void OnDrawItem(int id, QPainter& painter, const QRect& rect) override;

private:
    void ShowStatistics();
};

}  // namespace dialogs
