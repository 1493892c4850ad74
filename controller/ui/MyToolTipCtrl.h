#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <map>
#include <string>

class QWidget;

// The pages' help tips: a tip shows once the pointer has rested on its
// control for the delay, wrapped to the maximum width.
class CMyToolTipCtrl : public QObject {
    Q_OBJECT
public:
    explicit CMyToolTipCtrl(QObject* parent = nullptr);

    void SetMaxTipWidth(int pixels) { m_nMaxWidth = pixels; }
    void SetDelayTime(int milliseconds) { m_timer.setInterval(milliseconds); }
    int GetMaxTipWidth() const { return m_nMaxWidth; }
    int GetDelayTime() const { return m_timer.interval(); }
    // Tips show only once the control is active.
    void Activate(bool active) { m_bActive = active; }

    // Registers the control with its tip text ("\r\n" breaks lines).
    bool AddToolForWindow(QWidget* control, const std::string& text);
    // The text registered for a control; empty when it has none.
    std::string GetText(QWidget* control) const;
    // The tip as shown: rich text no wider than the maximum width.
    QString TipHtml(QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();

    std::map<QWidget*, std::string> m_tools;
    QTimer m_timer;
    QPointer<QWidget> m_pHovered;
    int m_nMaxWidth = 0;
    bool m_bActive = false;
};
