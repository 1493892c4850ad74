#pragma once
#include <QChartView>
#include <QPoint>

// The chart's view with the zoom and panning a graph allows: a rectangle
// dragged with the left button zooms, a drag with the right button (or with
// the left one where zooming is off) pans.
class ChartView : public QChartView {
public:
    explicit ChartView(QChart* chart, QWidget* parent = nullptr);

    void setZoomAndPan(bool zoom, bool panHorizontal, bool panVertical);
    bool zoomEnabled() const { return zoom_; }
    bool panHorizontal() const { return panX_; }
    bool panVertical() const { return panY_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Pans(Qt::MouseButton button) const;

    bool zoom_ = false, panX_ = false, panY_ = false;
    bool panning_ = false;
    QPoint last_;
};
