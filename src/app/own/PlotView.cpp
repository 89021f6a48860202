#include "PlotView.h"

#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QWheelEvent>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
#include <cmath>

#include "DecimalSeparator.h"
#include "PlotStyle.h"
#include "PlotTicks.h"

namespace {

// The program's separator in a label made with a point.
QString WithSeparator(const std::string& Label) {
    return QString::fromStdString(Label).replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
}

void ClearLabels(QCategoryAxis* Labels) {
    for (const QString& Label : Labels->categoriesLabels()) Labels->remove(Label);
}

// The labels of a logarithmic axis at the powers of its base in the range shown (every
// LogLabelStride-th of them).
void FillLabels(QCategoryAxis* Labels, const QLogValueAxis* Axis) {
    ClearLabels(Labels);
    const double Low = std::log10(Axis->min()), High = std::log10(Axis->max());
    const int Base = static_cast<int>(Axis->base());
    const double Unit = std::log10(double(Base));
    Labels->setStartValue(Low);
    const int First = static_cast<int>(std::ceil(Low / Unit - 1e-9));
    const int Last = static_cast<int>(std::floor(High / Unit + 1e-9));
    const int Stride = LogLabelStride(Last - First + 1);
    for (int P = First; P <= Last; ++P)
        if (P % Stride == 0) Labels->append(WithSeparator(LogTickLabel(Base, P)), P * Unit);
    Labels->setRange(Low, High);
}

// The labels of a linear axis at its ticks in the range shown (PlotTicks, as Retick lays them).
void FillLabels(QCategoryAxis* Labels, const QValueAxis* Axis) {
    ClearLabels(Labels);
    const PlotAxis Ticks = PlotTicks(Axis->min(), Axis->max());
    Labels->setStartValue(Ticks.Low);
    for (int K = 0; Ticks.First + K * Ticks.Step <= Ticks.High + Ticks.Step * 1e-9; ++K) {
        const double V = Ticks.First + K * Ticks.Step;
        Labels->append(WithSeparator(PlotTickLabel(Ticks, V)), V);
    }
    Labels->setRange(Ticks.Low, Ticks.High);
}

// The toolkit's axes write their labels with printf's formats ("1E+02", "5e+06"), and the
// program writes its numbers "1E2", "5E6" (PlotTicks). So an axis keeps the scale, the grid and
// the ticks, and an axis of categories beside it (in units of log10 for a logarithmic one),
// attached to no series, carries the labels and the title, following its range through every
// zoom and pan.
template <class TAxis>
void LabelInProgramForm(QChart* Chart, TAxis* Axis) {
    auto* Labels =
        qobject_cast<QCategoryAxis*>(Axis->property("labels").template value<QObject*>());
    if (!Labels) {
        Labels = new QCategoryAxis();
        Labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        Labels->setGridLineVisible(false);
        Labels->setMinorGridLineVisible(false);
        Labels->setLineVisible(false);
        Labels->setTitleText(Axis->titleText());
        Axis->setTitleText(QString());
        Axis->setLabelsVisible(false);
        Chart->addAxis(Labels, Axis->alignment());
        Axis->setProperty("labels", QVariant::fromValue<QObject*>(Labels));
        QObject::connect(Axis, &TAxis::rangeChanged, Labels,
                         [Labels, Axis] { FillLabels(Labels, Axis); });
    }
    FillLabels(Labels, Axis);
}

}  // namespace

TPlotView::TPlotView(const QString& Name, const QString& Description, QWidget* Parent)
    : QChartView(new QChart(), Parent) {
    setAccessibleName(Name);
    setAccessibleDescription(Description);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setRubberBand(QChartView::NoRubberBand);
    chart()->legend()->setVisible(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // Each line's legend entry drawn as a piece of the line, in its colour and dash.
    chart()->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart()->setMargins(QMargins(4, 4, 4, 4));
}

// Draws the view as it stands, zoom included. Only the extension svg, in any letter case, selects
// SVG; any other name gets PNG data.
bool TPlotView::SaveTo(const QString& FileName) const {
    const QSize Size = size();
    if (QFileInfo(FileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator Svg;
        Svg.setFileName(FileName);
        Svg.setSize(Size);
        Svg.setViewBox(QRect(QPoint(0, 0), Size));
        Svg.setTitle(accessibleName());
        Svg.setDescription(accessibleDescription());
        QPainter Painter;
        if (!Painter.begin(&Svg)) return false;
        const_cast<TPlotView*>(this)->render(&Painter);
        return Painter.end();
    }
    // Sized in device pixels: a 600 by 400 view on a screen with ratio 2 gives a 1200 by 800
    // image.
    QImage Image(Size * devicePixelRatio(), QImage::Format_ARGB32);
    Image.setDevicePixelRatio(devicePixelRatio());
    Image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter Painter(&Image);
        const_cast<TPlotView*>(this)->render(&Painter);
    }
    return Image.save(FileName, "PNG");
}

void TPlotView::ShowAll() {
    chart()->zoomReset();
    // The axes' ranges follow the series as they are now: the data's range with a small margin
    // and round ticks (PlotStyle.h).
    for (QAbstractAxis* Axis : chart()->axes()) {
        // An axis's labels follow it (LabelInProgramForm).
        if (Axis->type() == QAbstractAxis::AxisTypeCategory) continue;
        const bool Log = Axis->type() == QAbstractAxis::AxisTypeLogValue;
        qreal Low = 0, High = 0;
        bool Any = false;
        for (QAbstractSeries* S : chart()->series())
            if (S->attachedAxes().contains(Axis))
                if (auto* Xy = qobject_cast<QXYSeries*>(S))
                    for (const QPointF& P : Xy->points()) {
                        const qreal V = Axis->orientation() == Qt::Horizontal ? P.x() : P.y();
                        if (!std::isfinite(V) || (Log && !(V > 0))) continue;
                        if (!Any) Low = High = V;
                        Low = std::min(Low, V);
                        High = std::max(High, V);
                        Any = true;
                    }
        if (Log) {
            const PlotLogAxis Range = Any ? LogPlotAxis(Low, High) : LogPlotAxis(0, 0);
            // A hair below the lowest power of ten: the toolkit finds its first tick by rounding
            // a logarithm up, which 1E-2 itself can round past.
            auto* Logarithmic = qobject_cast<QLogValueAxis*>(Axis);
            Logarithmic->setBase(Range.Base);
            Logarithmic->setMinorTickCount(Range.Base == 10 ? -1 : 0);
            Axis->setRange(Range.Low * (1 - 1e-9), Range.High * (1 + 1e-9));
            LabelInProgramForm(chart(), Logarithmic);
        } else {
            const PlotAxis Range = Any ? LinearPlotAxis(Low, High) : LinearPlotAxis(0, 1);
            // A few fixed ticks while the range changes: the last range's tick distance over
            // the new range could make the toolkit lay out tens of thousands of them.
            auto* Linear = qobject_cast<QValueAxis*>(Axis);
            Linear->setTickType(QValueAxis::TicksFixed);
            Axis->setRange(Range.Low, Range.High);
            LabelInProgramForm(chart(), Linear);
        }
    }
    Retick();
}

void TPlotView::Retick() {
    for (QAbstractAxis* Axis : chart()->axes())
        if (auto* Values = qobject_cast<QValueAxis*>(Axis);
            Values && Axis->type() == QAbstractAxis::AxisTypeValue) {
            const PlotAxis Ticks = PlotTicks(Values->min(), Values->max());
            Values->setTickType(QValueAxis::TicksDynamic);
            Values->setTickAnchor(Ticks.First);
            Values->setTickInterval(Ticks.Step);
        }
}

void TPlotView::wheelEvent(QWheelEvent* Event) {
    const qreal Steps = Event->angleDelta().y() / 120.0;
    if (Steps == 0) return;
    const qreal Factor = std::pow(1.25, Steps);
    // About the point under the mouse: it stays where it is.
    const QPointF At = Event->position();
    const QRectF Area = chart()->plotArea();
    QRectF Shown(0, 0, Area.width() / Factor, Area.height() / Factor);
    Shown.moveCenter(At + (Area.center() - At) / Factor);
    chart()->zoomIn(Shown);
    Retick();
    Event->accept();
}

void TPlotView::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        Dragging_ = true;
        DragFrom_ = Event->position();
        setCursor(Qt::ClosedHandCursor);
        Event->accept();
        return;
    }
    QChartView::mousePressEvent(Event);
}

void TPlotView::mouseMoveEvent(QMouseEvent* Event) {
    if (Dragging_) {
        const QPointF D = Event->position() - DragFrom_;
        DragFrom_ = Event->position();
        chart()->scroll(-D.x(), D.y());
        Retick();
        Event->accept();
        return;
    }
    QChartView::mouseMoveEvent(Event);
}

void TPlotView::mouseReleaseEvent(QMouseEvent* Event) {
    if (Dragging_ && Event->button() == Qt::LeftButton) {
        Dragging_ = false;
        unsetCursor();
        Event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(Event);
}

void TPlotView::mouseDoubleClickEvent(QMouseEvent* Event) {
    ShowAll();
    Event->accept();
}

void TPlotView::keyPressEvent(QKeyEvent* Event) {
    const qreal Step = 20;
    switch (Event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            chart()->zoom(1.25);
            break;
        case Qt::Key_Minus:
            chart()->zoom(0.8);
            break;
        case Qt::Key_0:
            ShowAll();
            break;
        case Qt::Key_Left:
            chart()->scroll(-Step, 0);
            break;
        case Qt::Key_Right:
            chart()->scroll(Step, 0);
            break;
        case Qt::Key_Up:
            chart()->scroll(0, Step);
            break;
        case Qt::Key_Down:
            chart()->scroll(0, -Step);
            break;
        default:
            QChartView::keyPressEvent(Event);
            return;
    }
    Retick();
    Event->accept();
}
