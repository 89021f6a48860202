/*
 * Turns a run's rows, its kept passes or a study's results into line series on a view's chart.
 * Each Draw function first empties the chart, then makes new axes and attaches its series to them.
 * The two Add functions extend a drawing while the run goes on, and find their series by position,
 * so the order in which DrawVariables and DrawPhasePlane attach series must match the indices used
 * there. Values stay Extended until a chart point is made, which holds doubles.
 */
#include "OwnPlots.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <optional>
#include <string>

#include "OwnPlotTexts.h"
#include "OwnSystemTexts.h"
#include "PlotPasses.h"
#include "PlotStyle.h"
#include "PlotView.h"
#include "StudyFit.h"
#include "StudyText.h"

namespace {

QString Q(const char* Text) {
    return QString::fromUtf8(Text);
}
QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

constexpr qreal LineWidth = 2;

QColor ColourOf(const PlotColour& C) {
    return QColor(C.R, C.G, C.B);
}

QPen PenOf(const PlotLineStyle& Style) {
    QPen Pen(ColourOf(Style.Colour), LineWidth);
    // The default square cap would lengthen each dash by half the line width at both ends and
    // narrow the gaps by 2 pixels.
    Pen.setCapStyle(Qt::FlatCap);
    Pen.setJoinStyle(Qt::RoundJoin);
    if (!Style.Dash.empty()) {
        // QPen measures dashes in line widths.
        QList<qreal> Pattern;
        // A dash of 8 pixels becomes 4 in the pattern at a line width of 2.
        for (const double D : Style.Dash) Pattern.append(D / LineWidth);
        Pen.setDashPattern(Pattern);
    }
    return Pen;
}

// A marker drawn as an image, for a line's points and its legend entry alike.
QImage MarkerImage(PlotMarker Marker, const QColor& Colour, int Size = 11) {
    QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is painted.
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    // A darker rim, so that marks side by side stay as dark as one.
    P.setPen(QPen(Colour.darker(160), 1));
    P.setBrush(Colour);
    // One pixel is kept free for the rim: a size of 11 gives the centre 5.5 and the radius 4.5.
    const qreal C = Size / 2.0, R = Size / 2.0 - 1;
    QPainterPath Path;
    switch (Marker) {
        case PlotMarker::Circle:
            Path.addEllipse(QPointF(C, C), R * 0.9, R * 0.9);
            break;
        case PlotMarker::Triangle:
            Path.moveTo(C, C - R);
            Path.lineTo(C + R, C + R * 0.8);
            Path.lineTo(C - R, C + R * 0.8);
            Path.closeSubpath();
            break;
        case PlotMarker::Diamond:
            Path.moveTo(C, C - R);
            Path.lineTo(C + R, C);
            Path.lineTo(C, C + R);
            Path.lineTo(C - R, C);
            Path.closeSubpath();
            break;
        case PlotMarker::Star:
        case PlotMarker::Pentagon: {
            // Five points round the centre; a star goes to every second of them, with its
            // inner corners filled.
            const int Corners = Marker == PlotMarker::Star ? 10 : 5;
            for (int K = 0; K < Corners; ++K) {
                // Corners start at the top, since y grows downwards, and go round evenly: every 72
                // degrees for the pentagon, every 36 for the star, whose odd corners are pulled in
                // to 0.45 of the radius.
                const qreal Angle = -M_PI / 2 + K * 2 * M_PI / Corners;
                const qreal Reach = Marker == PlotMarker::Star && K % 2 ? R * 0.45 : R;
                const QPointF P(C + Reach * std::cos(Angle), C + Reach * std::sin(Angle));
                K == 0 ? Path.moveTo(P) : Path.lineTo(P);
            }
            Path.closeSubpath();
            break;
        }
        case PlotMarker::Square:
            Path.addRect(QRectF(C - R * 0.8, C - R * 0.8, R * 1.6, R * 1.6));
    }
    P.drawPath(Path);
    return Image;
}

// A line with its style's marker at each of its points, and in its legend entry.
void ShowMarkers(QXYSeries* Series, const PlotLineStyle& Style) {
    Series->setLightMarker(MarkerImage(Style.Marker, ColourOf(Style.Colour)));
    // The same size as MarkerImage's default, so the image is shown at the size it was painted.
    Series->setMarkerSize(11);
    Series->setPointsVisible(true);
}

// removeAllSeries deletes the series, but removeAxis gives the axis back to the caller, so each
// one is deleted here. The loop runs over the list that axes() returned by value, which removing
// an axis does not disturb.
void ClearChart(QChart* Chart) {
    Chart->removeAllSeries();
    for (QAbstractAxis* Axis : Chart->axes()) {
        Chart->removeAxis(Axis);
        delete Axis;
    }
}

QValueAxis* ValueAxis(QChart* Chart, const QString& Title, Qt::Alignment Side) {
    auto* Axis = new QValueAxis();
    Axis->setTitleText(Title);
    Chart->addAxis(Axis, Side);
    return Axis;
}

QLogValueAxis* LogAxis(QChart* Chart, const QString& Title, Qt::Alignment Side) {
    auto* Axis = new QLogValueAxis();
    Axis->setTitleText(Title);
    // The lines between the powers faint, behind the data.
    QPen Minor(QColor(0xee, 0xee, 0xee));
    Minor.setWidth(1);
    Axis->setMinorGridLinePen(Minor);
    Chart->addAxis(Axis, Side);
    return Axis;
}

// The series has to be in the chart before an axis can be attached to it, and its legend markers
// exist only from then on. The chart takes ownership of the series.
void Attach(QChart* Chart, QXYSeries* Series, QAbstractAxis* X, QAbstractAxis* Y,
            bool InLegend = true) {
    Chart->addSeries(Series);
    Series->attachAxis(X);
    Series->attachAxis(Y);
    if (!InLegend)
        for (QLegendMarker* M : Chart->legend()->markers(Series)) M->setVisible(false);
}

QLineSeries* Line(const QString& Name, const PlotLineStyle& Style) {
    auto* Series = new QLineSeries();
    Series->setName(Name);
    Series->setPen(PenOf(Style));
    return Series;
}

// Marks at points, not joined: a line series drawn without its line, each point as the
// style's marker (the toolkit's scatter series makes an item of each point, far too slow for
// thousands of them).
QLineSeries* Marks(const QString& Name, const PlotLineStyle& Style, int Size = 9) {
    auto* Series = new QLineSeries();
    Series->setName(Name);
    Series->setPen(Qt::NoPen);
    Series->setColor(ColourOf(Style.Colour));
    Series->setLightMarker(MarkerImage(Style.Marker, ColourOf(Style.Colour), Size));
    Series->setMarkerSize(Size);
    Series->setPointsVisible(true);
    return Series;
}

template <class Fn>
QList<QPointF> RowPoints(const OwnResults& Rows, std::size_t From, std::size_t Stride, Fn Point) {
    QList<QPointF> Points;
    // Starts at the first multiple of Stride not below From: with From 7 and Stride 5, (7 + 4) / 5
    // * 5 = 10. Rows added in batches are thus the same ones that a drawing from row 0 would pick.
    // Stride must not be zero.
    for (std::size_t K = (From + Stride - 1) / Stride * Stride; K < Rows.Count(); K += Stride)
        Points.append(Point(K));
    return Points;
}

// An index beyond the last series gives null, which Extend ignores.
QXYSeries* SeriesAt(TPlotView* View, qsizetype I) {
    return qobject_cast<QXYSeries*>(View->chart()->series().value(I));
}

// A line's points thinned above the drawn cap as the passes are (Trajectory's columns, each
// keeping its smallest and largest value): a run of a million output points draws about as many
// points as one of twenty thousand, and no spike of the error is lost.
class ThinnedLine {
public:
    // The point is passed as a pass with a state of one variable. The last two fields are filler,
    // as Points below reads only X and the value. The record refers to the parameter Y, which
    // lives only for this call.
    void Add(Extended X, Extended Y) { Kept_.Add(PassRecord{X, &Y, 0, false}); }
    // The cast selects the overload above; without it this one would call itself without end.
    void Add(Extended X, double Y) { Add(X, Extended(Y)); }
    QList<QPointF> Points() const {
        const std::vector<Trajectory::Point> At = Kept_.Points();
        const std::vector<Extended> Values = Kept_.States();
        QList<QPointF> Points;
        // With one variable a state is a single value, so Values and At share an index.
        Points.reserve(static_cast<qsizetype>(At.size()));
        for (std::size_t I = 0; I < At.size(); ++I)
            Points.append(QPointF(double(At[I].X), double(Values[I])));
        return Points;
    }

private:
    Trajectory Kept_{1, PlotPassesCap};
};

// Replaces the whole list, so the chart is notified once; appending to the series would notify it
// for every point.
void Extend(QXYSeries* Series, const QList<QPointF>& More) {
    if (!Series || More.isEmpty()) return;
    QList<QPointF> Points = Series->points();
    Points.append(More);
    Series->replace(Points);
}

}  // namespace

void DrawVariables(TPlotView* View, const OwnResults& Rows, const Trajectory* Steps,
                   std::size_t Stride) {
    QChart* Chart = View->chart();
    ClearChart(Chart);
    auto* X = ValueAxis(Chart, Q(OwnXHeader), Qt::AlignBottom);
    auto* Y = ValueAxis(Chart, QString(), Qt::AlignLeft);
    const std::size_t N = Rows.Names.size();
    std::vector<Trajectory::Point> Passes;
    std::vector<Extended> States;
    if (Steps) {
        Passes = Steps->Points();
        States = Steps->States();
    }
    for (std::size_t V = 0; V < N; ++V) {
        QLineSeries* Series = Line(Q(Rows.Names[V]), PlotLine(V));
        QList<QPointF> Points;
        if (Steps) {
            Points.reserve(static_cast<qsizetype>(Passes.size()));
            // States is one flat array with N values for each pass: with three variables, variable
            // 1 of pass 2 is at 2 * 3 + 1 = 7.
            for (std::size_t I = 0; I < Passes.size(); ++I)
                Points.append(QPointF(double(Passes[I].X), double(States[I * N + V])));
        } else {
            Points = RowPoints(Rows, 0, Stride, [&](std::size_t K) {
                return QPointF(double(Rows.X[K]), double(Rows.Row(K)[V]));
            });
        }
        Series->replace(Points);
        Attach(Chart, Series, X, Y);
    }
    // A loop of its own, so that all lines come before all marks: with three variables the lines
    // are series 0 to 2 and the marks 3 to 5. AddVariableRows counts on this.
    for (std::size_t V = 0; V < N; ++V) {
        QLineSeries* Series =
            Marks(Q(Rows.Names[V]) + QStringLiteral(", ") + Q(OwnOutputMarks), PlotLine(V));
        Series->replace(RowPoints(Rows, 0, Stride, [&](std::size_t K) {
            return QPointF(double(Rows.X[K]), double(Rows.Row(K)[V]));
        }));
        Attach(Chart, Series, X, Y, false);
    }
    View->ShowAll();
}

void AddVariableRows(TPlotView* View, const OwnResults& Rows, std::size_t From,
                     std::size_t Stride) {
    const std::size_t N = Rows.Names.size();
    for (std::size_t V = 0; V < N; ++V) {
        const QList<QPointF> More = RowPoints(Rows, From, Stride, [&](std::size_t K) {
            return QPointF(double(Rows.X[K]), double(Rows.Row(K)[V]));
        });
        // Line and marks receive the same points, which fits a plot drawn without Steps, where the
        // lines join the output points. Rows already drawn are not recognised, so From must be the
        // first row not yet added.
        Extend(SeriesAt(View, static_cast<qsizetype>(V)), More);
        Extend(SeriesAt(View, static_cast<qsizetype>(N + V)), More);
    }
    View->ShowAll();
}

void DrawPhasePlane(TPlotView* View, const OwnResults& Rows, const Trajectory* Steps, int A, int B,
                    std::size_t Stride) {
    QChart* Chart = View->chart();
    ClearChart(Chart);
    const std::size_t N = Rows.Names.size();
    // A choice outside the variables leaves the chart empty. The negative values are ruled out
    // before the cast, which would turn them into huge indices. With no variables every choice is
    // refused, so N is not zero in the division below.
    if (A < 0 || B < 0 || static_cast<std::size_t>(std::max(A, B)) >= N) return;
    const std::size_t I = static_cast<std::size_t>(A), J = static_cast<std::size_t>(B);
    auto* X = ValueAxis(Chart, Q(Rows.Names[I]), Qt::AlignBottom);
    auto* Y = ValueAxis(Chart, Q(Rows.Names[J]), Qt::AlignLeft);
    QLineSeries* Portrait = Line(Q(Rows.Names[J] + " (" + Rows.Names[I] + ")"), PlotLine(0));
    QList<QPointF> Points;
    if (Steps) {
        const std::vector<Extended> States = Steps->States();
        Points.reserve(static_cast<qsizetype>(States.size() / N));
        // K moves by whole states, and the condition admits a state only if all N of its values
        // are there.
        for (std::size_t K = 0; K + N <= States.size(); K += N)
            Points.append(QPointF(double(States[K + I]), double(States[K + J])));
    } else {
        Points = RowPoints(Rows, 0, Stride, [&](std::size_t K) {
            return QPointF(double(Rows.Row(K)[I]), double(Rows.Row(K)[J]));
        });
    }
    Portrait->replace(Points);
    Attach(Chart, Portrait, X, Y);
    QLineSeries* Output = Marks(Q(OwnOutputMarks), PlotLine(1), 7);
    Output->replace(RowPoints(Rows, 0, Stride, [&](std::size_t K) {
        return QPointF(double(Rows.Row(K)[I]), double(Rows.Row(K)[J]));
    }));
    Attach(Chart, Output, X, Y);
    PlotLineStyle StartStyle = PlotLine(6);  // black
    StartStyle.Marker = PlotMarker::Diamond;
    QLineSeries* Start = Marks(Q(OwnStartMark), StartStyle, 13);
    // Row 0 is the starting point. Without rows the series stays empty but is still attached, so
    // the chart has the same series either way. Coming last and larger, 13 against 7, the mark is
    // not hidden by the output mark at the same place.
    if (Rows.Count() > 0) Start->append(double(Rows.Row(0)[I]), double(Rows.Row(0)[J]));
    Attach(Chart, Start, X, Y);
    View->ShowAll();
}

void AddPhaseRows(TPlotView* View, const OwnResults& Rows, std::size_t From, std::size_t Stride,
                  int A, int B) {
    // A and B must be the pair given to DrawPhasePlane, or the new points would belong to other
    // axes. Series 0 is its line and series 1 its output marks; the starting point's mark never
    // grows.
    if (A < 0 || B < 0) return;
    const QList<QPointF> More = RowPoints(Rows, From, Stride, [&](std::size_t K) {
        return QPointF(double(Rows.Row(K)[A]), double(Rows.Row(K)[B]));
    });
    Extend(SeriesAt(View, 0), More);
    Extend(SeriesAt(View, 1), More);
    View->ShowAll();
}

void DrawErrors(TPlotView* View, const OwnResults& Rows) {
    QChart* Chart = View->chart();
    ClearChart(Chart);
    auto* X = ValueAxis(Chart, Q(OwnXHeader), Qt::AlignBottom);
    auto* Y = LogAxis(Chart, Q(OwnErrorAxis), Qt::AlignLeft);
    // Without estimates the chart keeps its titled axes and no lines.
    if (!Rows.Estimated) return;
    for (std::size_t V = 0; V < Rows.Names.size(); ++V) {
        const PlotLineStyle Style = PlotLine(V);
        QLineSeries* Series = Line(Q(Rows.Names[V]), Style);
        ShowMarkers(Series, Style);
        ThinnedLine Errors;
        // Row 0 is skipped: it is the given starting state, not a computed one.
        for (std::size_t K = 1; K < Rows.Count(); ++K) {
            const ValueAccuracy& A = Rows.RowAccuracy(K)[V];
            const double E = double(A.Error);
            // Tested as a double, since that is what the chart stores: an error too small for a
            // double becomes 0, which has no place on a logarithmic axis.
            if (A.Reliable && E > 0 && std::isfinite(E)) Errors.Add(Rows.X[K], A.Error);
        }
        Series->replace(Errors.Points());
        Attach(Chart, Series, X, Y);
    }
    // With a proven run, the bound it proves on each error beside the estimate, where the
    // point is proven (OwnProvenErrorBound).
    if (Rows.Proven)
        for (std::size_t V = 0; V < Rows.Names.size(); ++V) {
            // Styles go on after those of the estimates: with three variables, the bound of
            // variable 0 takes style 3.
            const PlotLineStyle Style = PlotLine(Rows.Names.size() + V);
            QLineSeries* Series = Line(Q(OwnProvenBoundLine(Rows.Names[V])), Style);
            ShowMarkers(Series, Style);
            ThinnedLine Bounds;
            for (std::size_t K = 1; K < Rows.Count(); ++K) {
                const Interval* Boxes = Rows.BoxesOf(K);
                const double Bound =
                    OwnProvenErrorBound(Rows.Row(K)[V], Boxes ? Boxes + V : nullptr);
                // NaN stands for a point without a proven bound, and such a point is left out.
                if (!std::isnan(Bound)) Bounds.Add(Rows.X[K], Bound);
            }
            Series->replace(Bounds.Points());
            Attach(Chart, Series, X, Y);
        }
    View->ShowAll();
}

void DrawSteps(TPlotView* View, const Trajectory* Steps) {
    QChart* Chart = View->chart();
    ClearChart(Chart);
    auto* X = ValueAxis(Chart, Q(OwnXHeader), Qt::AlignBottom);
    auto* Y = LogAxis(Chart, Q(OwnStepAxis), Qt::AlignLeft);
    if (!Steps) return;
    QLineSeries* Accepted = Line(Q(OwnStepLine), PlotLine(0));
    QLineSeries* AtMinimum = Marks(Q(OwnMinimumStepMarks), MinimumStepMark(), 8);
    QList<QPointF> All, Minimum;
    for (const Trajectory::Point& P : Steps->Points()) {
        const double H = double(P.Step);
        // Written as a negation so that NaN, which fails every comparison, is skipped too.
        if (!(H > 0) || !std::isfinite(H)) continue;  // x0
        All.append(QPointF(double(P.X), H));
        // Takes the point just added to the line, so the mark lies exactly on it.
        if (P.AtMinimumStep) Minimum.append(All.back());
    }
    Accepted->replace(All);
    Attach(Chart, Accepted, X, Y);
    if (Minimum.isEmpty()) {
        // Not yet added to the chart, so nothing else owns it. Attaching it empty would put an
        // entry without marks into the legend.
        delete AtMinimum;
    } else {
        AtMinimum->replace(Minimum);
        Attach(Chart, AtMinimum, X, Y);
    }
    View->ShowAll();
}

void DrawStudyLines(TPlotView* View, const std::vector<StudyResult>& Results) {
    QChart* Chart = View->chart();
    ClearChart(Chart);
    auto* X = LogAxis(Chart, Q(OwnStudyXAxis), Qt::AlignBottom);
    auto* Y = LogAxis(Chart, Q(OwnStudyYAxis), Qt::AlignLeft);
    Chart->legend()->setAlignment(Qt::AlignRight);
    QStringList Names;
    std::size_t Index = 0;
    // Four lines of four styles: the legend shows each one's marker in its colour.
    for (Sweep Kind : {Sweep::Step, Sweep::Eps})
        for (Scheme Method : {Scheme::FromHalf, Scheme::FromStart}) {
            // Styles follow the loops: 0 and 1 for the step sweep, 2 and 3 for the accuracy sweep,
            // with FromHalf first in each pair.
            const PlotLineStyle Style = PlotLine(Index++);
            const std::optional<Extended> Slope = FittedSlope(Results, Kind, Method);
            const std::string SlopeText =
                Slope ? OwnSlopeText(true, double(*Slope))
                      : OwnSlopeText(false, 0) + " — " + StudySlopeMissing(Results, Kind, Method);
            const std::string Name = OwnStudyLineName(
                Method == Scheme::FromHalf ? OwnSchemeFromHalfShort : OwnSchemeFromStartShort,
                SweepName(Kind), SlopeText);
            QLineSeries* Series = Line(Q(Name), Style);
            ShowMarkers(Series, Style);
            // Both axes are logarithmic, so the passes and the error must both be above zero.
            // Unfinished runs and unknown errors are left out. A line left with no points still
            // gets its legend entry, whose name carries the slope or the reason there is none.
            for (const StudyResult& R : Results)
                if (R.Case.Kind == Kind && R.Case.Method == Method && R.Finished && R.ErrorKnown &&
                    R.MaxError > 0 && R.Passes > 0)
                    Series->append(double(R.Passes), double(R.MaxError));
            Names.append(Q(Name));
            Attach(Chart, Series, X, Y);
        }
    // The names carry the slopes, which otherwise appear only in the painted legend, so assistive
    // technology can read them here.
    View->setAccessibleDescription(Names.join(QStringLiteral("; ")));
    View->ShowAll();
}
