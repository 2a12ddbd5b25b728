#include "views/MiniStripView.h"

CMiniStripView::CMiniStripView(COvViewDoc* album, ViewHost* host, QWidget* parent)
    : CStripView(CurrentMiniStripParams(), album, host, parent), m_smallFont(QStringLiteral("Tahoma"), -9, 400) {}
