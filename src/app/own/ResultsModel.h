#pragma once
// The results table on screen, read from a run's results as it is drawn: x as the rows' header
// (so it stays in view while the table scrolls sideways), each variable with its correct
// digits beside it (the estimated error as the digits cell's tooltip) and, when the proof was
// asked for, the digits proven (the box in their tooltip), each exact solution
// typed with its true error (exact y = ...), then the passes,
// rejected passes, passes at the minimum step, smallest and largest step and the closing step
// of each interval, steps in 6 significant digits (all 15 in the tooltip); the first row is
// x0's (OwnRun.h), whose steps are left blank. Every header has a tooltip (OwnSystemTexts.h).
// Rows are added as a run reaches them. Cells are made only for the rows in view, so a run of
// a million points costs no more to show than one of a hundred. Results of an earlier text
// are shown greyed.
#include <QAbstractTableModel>

#include "OwnRun.h"

class TResultsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetResults(OwnResults* Results);  // kept by the caller; nullptr: empty
    // More rows of the same run, appended to the results shown.
    void AppendRows(const OwnResults& More);
    // The results are of a text that has changed since: shown greyed.
    void SetStale(bool Stale);
    bool Stale() const { return Stale_; }

    // The statistics' columns after the values and digits, in the file's order.
    static constexpr int StatsColumns = 6;

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    int ExactCount() const;
    // The columns of each variable: its value and correct digits, and with a proven run the
    // digits proven (the box in the tooltip).
    int PerVariable() const;  // the variables with an exact solution, each with two columns
    OwnResults* Results_ = nullptr;
    bool Stale_ = false;
};
