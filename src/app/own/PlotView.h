#pragma once
// A chart that the mouse and the keyboard can zoom and pan: the wheel or + and - zoom about the
// centre, dragging with the left button or the arrow keys move it, a double click or 0 shows
// the whole chart again. It saves itself as PNG or SVG by the file name's extension.
#include <QString>
#include <QtCharts/QChartView>

class TPlotView : public QChartView {
public:
    TPlotView(const QString& Name, const QString& Description, QWidget* Parent = nullptr);

    // Writes the chart at its size on screen; false when the file cannot be written.
    bool SaveTo(const QString& FileName) const;
    // The axes fitted to what is drawn again.
    void ShowAll();
    // The ticks of the number axes made round again for the range shown (after a zoom or pan).
    void Retick();

protected:
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QPointF DragFrom_;
    bool Dragging_ = false;
};
