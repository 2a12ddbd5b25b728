#include "app/frame/StatusLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace app {

namespace {
constexpr int kMessageMs = 4000;
}

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statusLine"));
    // The palette's window colour, so a dark theme darkens the line too.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);  // file names are outside text
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_label, 1);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { m_label->setText(Lasting()); });
}

void StatusLine::SetText(const QString& text) {
    m_text = text;
    if (!m_timer->isActive()) m_label->setText(Lasting());
}

void StatusLine::SetHint(const QString& hint) {
    m_hint = hint;
    if (!m_timer->isActive()) m_label->setText(Lasting());
}

void StatusLine::ShowMessage(const QString& message) {
    m_messages << message;
    m_label->setText(message);
    m_timer->start(kMessageMs);
}

QString StatusLine::Shown() const {
    return m_label->text();
}

}  // namespace app
