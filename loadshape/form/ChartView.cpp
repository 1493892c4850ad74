/*
 * Turns mouse drags into chart scrolling and leaves rectangle zooming to QChartView. setZoomAndPan
 * sets what is allowed, a press that Pans accepts starts a drag, moves scroll by the step since
 * last_, and a release ends it.
 */
#include "loadshape/form/ChartView.h"

#include <QMouseEvent>

ChartView::ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing, false);
}

void ChartView::setZoomAndPan(bool zoom, bool panHorizontal, bool panVertical) {
    zoom_ = zoom;
    panX_ = panHorizontal;
    panY_ = panVertical;
    setRubberBand(zoom ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
}

bool ChartView::Pans(Qt::MouseButton button) const {
    if (!panX_ && !panY_) return false;
    return button == Qt::RightButton || (button == Qt::LeftButton && !zoom_);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    if (Pans(event->button())) {
        panning_ = true;
        last_ = event->position().toPoint();
        event->accept();
        return;
    }
    // The right button would zoom out; it only pans here.
    if (event->button() == Qt::RightButton) return event->accept();
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        const QPoint position = event->position().toPoint();
        const QPoint delta = position - last_;
        last_ = position;
        // x is negated so the curve follows the pointer; screen y already runs opposite to the
        // value axis. Dragging 10 pixels right scrolls by -10.
        chart()->scroll(panX_ ? -delta.x() : 0, panY_ ? delta.y() : 0);
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    // A right release is swallowed even without panning, since QChartView would zoom out on it.
    if (panning_ || event->button() == Qt::RightButton) {
        panning_ = false;
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}
