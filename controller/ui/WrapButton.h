#pragma once
#include <QPushButton>

namespace kes_ui {

// A push button whose long caption wraps onto several lines, as the
// dialog's multi-line buttons do, so that a page fits a small screen.
class CWrapButton : public QPushButton {
public:
    CWrapButton(const QString& text, QWidget* parent);
    explicit CWrapButton(QWidget* parent) : CWrapButton(QString(), parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The widest a line of caption gets before it wraps.
    static constexpr int kMaxTextWidth = 250;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kes_ui
