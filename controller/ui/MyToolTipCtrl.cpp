/*
 * Shows help tips with a delay of its own instead of Qt's. AddToolForWindow stores a control's
 * text and puts an event filter on it; the pointer entering starts a single-shot timer, and when
 * that runs out Show builds the HTML and hands it to QToolTip. Leaving the control or pressing a
 * mouse button stops the timer and hides the tip.
 */
#include "controller/ui/MyToolTipCtrl.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QToolTip>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

CMyToolTipCtrl::CMyToolTipCtrl(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CMyToolTipCtrl::Show);
}

bool CMyToolTipCtrl::AddToolForWindow(QWidget* control, const std::string& text) {
    if (!control) return false;
    m_tools[control] = text;
    control->installEventFilter(this);
    // Drops the entry together with its control, so m_tools keeps no stale key that a later widget
    // at the same address could match.
    connect(control, &QObject::destroyed, this, [this, control] { m_tools.erase(control); });
    return true;
}

std::string CMyToolTipCtrl::GetText(QWidget* control) const {
    const auto found = m_tools.find(control);
    return found == m_tools.end() ? std::string() : found->second;
}

QString CMyToolTipCtrl::TipHtml(QWidget* control) const {
    const QString text = QString::fromStdString(GetText(control));
    if (text.isEmpty()) return {};
    // Escaping comes before the line breaks go in, or their tags would be escaped too.
    QString html = text.toHtmlEscaped();
    html.replace("\r\n", "<br>").replace("\n", "<br>");
    // A tip wider than the maximum wraps at it; a short one keeps its width.
    const QFontMetrics metrics(QToolTip::font());
    int widest = 0;
    for (const QString& line : text.split(QRegularExpression("\r?\n")))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (m_nMaxWidth > 0 && widest > m_nMaxWidth)
        return QString("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(m_nMaxWidth).arg(html);
    return "<p style=\"white-space:pre\">" + html + "</p>";
}

bool CMyToolTipCtrl::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Enter:
            m_pHovered = control;
            if (m_bActive) m_timer.start();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
            m_timer.stop();
            m_pHovered = nullptr;
            QToolTip::hideText();
            break;
        case QEvent::ToolTip:
            return true;  // our own delay, not Qt's
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CMyToolTipCtrl::Show() {
    // The QPointer turns null by itself if the control is destroyed during the delay.
    if (!m_pHovered || !m_bActive) return;
    QToolTip::showText(QCursor::pos(), TipHtml(m_pHovered), m_pHovered);
}
