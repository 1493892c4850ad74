/*
 * Sizes and paints a push button whose caption may take several lines. sizeHint measures the
 * wrapped caption and lets the style add its frame; paintEvent draws the frame first and the
 * caption over it.
 */
#include "controller/ui/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace kes_ui {

CWrapButton::CWrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QSize CWrapButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // A caption 600 pixels long is measured at 250 and grows downwards, while one of 90 pixels
    // keeps its width.
    const int width = std::min(metrics.horizontalAdvance(text()), kMaxTextWidth);
    const QRect lines = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text());
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(std::max(width, lines.width()),
                                                                               lines.height()), this);
}

void CWrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style would draw the caption without wrapping, so it is taken out here and drawn
    // separately below.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}

}  // namespace kes_ui
