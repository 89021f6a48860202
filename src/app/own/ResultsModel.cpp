/*
 * Turns a run's results into table cells on demand: nothing is stored here but a pointer to the
 * OwnResults and the stale flag, and each text is made when a view asks for it. The columns run in
 * three blocks: the variables, PerVariable() columns apiece, then two for each exact solution,
 * then the StatsColumns statistics. columnCount, data and headerData each work out these blocks
 * with the same arithmetic, so a change of layout has to be made in all three. SetResults,
 * AppendRows and SetStale change what is shown and tell the views about it, so the results should
 * not gain rows behind the model's back.
 */
#include "ResultsModel.h"

#include <QBrush>
#include <QPalette>

#include "OwnSystemTexts.h"
#include "ProvenText.h"
#include "RealToText.h"
#include "SystemTableText.h"

namespace {

QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}
// Takes the header constants as they are, without a std::string in between; both forms read UTF-8.
QString Q(const char* Text) {
    return QString::fromUtf8(Text);
}

// The header and its tooltip of the statistics' column K (0 ... 5).
const char* StatsHeader(int K, bool Tooltip) {
    // The order is the one data() uses for its cells: three counts, then three steps. Moving a
    // pair here without moving the cell there would put a header over the wrong column.
    static const char* const Headers[TResultsModel::StatsColumns][2] = {
        {OwnPassesHeader, OwnPassesHeaderTip},
        {OwnRejectedHeader, OwnRejectedHeaderTip},
        {OwnAtMinimumStepHeader, OwnAtMinimumStepHeaderTip},
        {OwnSmallestStepHeader, OwnSmallestStepHeaderTip},
        {OwnLargestStepHeader, OwnLargestStepHeaderTip},
        {OwnClosingStepHeader, OwnClosingStepHeaderTip}};
    // K is not checked here; headerData turns away a section past the last statistic before it
    // calls.
    return Headers[K][Tooltip ? 1 : 0];
}

// The greyed text of stale results.
QBrush StaleBrush() {
    return QPalette().brush(QPalette::Disabled, QPalette::Text);
}

}  // namespace

// Only the pointer is kept, so the results must live until another SetResults replaces them. A
// full reset is needed because the number of columns, not just of rows, depends on the run. New
// results are current, so the grey goes too.
void TResultsModel::SetResults(OwnResults* Results) {
    beginResetModel();
    Results_ = Results;
    Stale_ = false;
    endResetModel();
}

void TResultsModel::AppendRows(const OwnResults& More) {
    // With no new rows the last row below would come before the first, a range beginInsertRows
    // does not accept.
    if (!Results_ || More.Count() == 0) return;
    const int First = static_cast<int>(Results_->Count());
    // Both ends are inclusive: 100 rows shown and 20 more give 100 ... 119. The count is taken
    // before Append, and Append has to stand between the begin and end calls, so that the views
    // see the old count until the insertion is announced.
    beginInsertRows(QModelIndex(), First, First + static_cast<int>(More.Count()) - 1);
    Results_->Append(More);
    endInsertRows();
}

void TResultsModel::SetStale(bool Stale) {
    if (Stale == Stale_) return;
    Stale_ = Stale;
    // Without rows index(0, 0) is not a valid cell, so there is nothing to announce. The role list
    // says that only the colour has changed, not the texts.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole});
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

int TResultsModel::rowCount(const QModelIndex& Parent) const {
    // A table has no rows below a cell, so a valid parent gets 0, as Qt's table models are
    // expected to answer.
    return Parent.isValid() || !Results_ ? 0 : static_cast<int>(Results_->Count());
}

// For example, 3 variables with a proof and 1 exact solution make 3 * 3 + 2 * 1 + 6 = 17 columns;
// without the proof they make 2 * 3 + 2 + 6 = 14.
int TResultsModel::columnCount(const QModelIndex& Parent) const {
    // Results without variables are the cleared ones: no columns, the statistics' neither.
    return Parent.isValid() || !Results_ || Results_->Names.empty()
               ? 0
               : PerVariable() * static_cast<int>(Results_->Names.size()) + 2 * ExactCount() +
                     StatsColumns;
}

// The proven digits are the third column of a variable, so the value (offset 0) and the correct
// digits (offset 1) keep their places with or without a proof.
int TResultsModel::PerVariable() const {
    return Results_ && Results_->Proven ? 3 : 2;
}

int TResultsModel::ExactCount() const {
    return Results_ ? static_cast<int>(Results_->ExactNames.size()) : 0;
}

QVariant TResultsModel::data(const QModelIndex& Index, int Role) const {
    if (!Results_ || !Index.isValid()) return {};
    if (Role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // An empty QVariant leaves the cell in the view's own colour.
    if (Role == Qt::ForegroundRole) return Stale_ ? QVariant(StaleBrush()) : QVariant();
    // The accessible text takes the same path as the displayed one, since below only the tooltip
    // is told apart.
    if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole && Role != Qt::AccessibleTextRole)
        return {};
    const std::size_t K = static_cast<std::size_t>(Index.row());
    const int N = static_cast<int>(Results_->Names.size());
    const int C = Index.column();
    const bool Tip = Role == Qt::ToolTipRole;
    const int P = PerVariable();
    if (C < P * N) {
        // With P = 3, column 4 gives 4 / 3 = 1, the second variable, and 4 % 3 = 1, its correct
        // digits.
        const std::size_t V = static_cast<std::size_t>(C / P);
        if (C % P == 0) return Tip ? QVariant() : Q(RealToText(Results_->Row(K)[V]));
        // With P = 2 the remainder is never 2, so this branch is reached only for a proven run.
        if (C % P == 2) {
            // The digits the box proves, the box itself printed outwards in the tooltip.
            const Interval* Boxes = Results_->BoxesOf(K);
            // A row may have no boxes at all, or a box that proves nothing for this variable; both
            // show "?". The null test has to come first, as the box is read right after it.
            if (!Boxes || IsNothing(Boxes[V]))
                return Tip ? Q(OwnNothingProvenTooltip) : QStringLiteral("?");
            if (Tip)
                return Q(OwnProvenBoxTooltip(OutwardText(Boxes[V].Lo, false),
                                             OutwardText(Boxes[V].Hi, true)));
            return QString::number(ProvenDigits(Results_->Row(K)[V], Boxes[V]));
        }
        // The accuracies lie row after row, N to a row: row 5 of 3 variables, variable 1, is at 5
        // * 3 + 1 = 16. Without estimates the array is not read and a default value stands in.
        const ValueAccuracy Accuracy =
            Results_->Estimated ? Results_->Accuracy[K * N + V] : ValueAccuracy{};
        if (Tip)
            return OwnResults::IsStart(K) ? Q(OwnStartValueTooltip)
                                          : Q(OwnErrorTooltip(Accuracy, Results_->Estimated));
        return Q(DigitsText(Accuracy));
    }
    // Each exact solution with its true error, as the table's text has them (SystemTableText.h).
    const int M = ExactCount();
    if (C < P * N + 2 * M) {
        if (Tip) return {};
        // The exact solutions are stored M to a row, like the accuracies. With P * N = 6, M = 2,
        // row 10 and column 9: (9 - 6) / 2 = 1, so E = 10 * 2 + 1 = 21, and the odd remainder
        // picks the true error.
        const std::size_t E =
            K * static_cast<std::size_t>(M) + static_cast<std::size_t>((C - P * N) / 2);
        return (C - P * N) % 2 == 0 ? Q(RealToText(Results_->Exact[E]))
                                    : Q(TrueErrorText(Results_->TrueError[E]));
    }
    const IntervalStats& S = Results_->Stats[K];
    const int Stat = C - P * N - 2 * M;
    // The counts are handled before the test for the start row, so that row shows its counts and
    // leaves just the steps blank.
    if (Stat < 3) {
        if (Tip) return {};
        const std::uint64_t Counts[] = {S.Passes, S.Rejected, S.AtMinimumStep};
        return QString::number(Counts[Stat]);
    }
    if (OwnResults::IsStart(K)) return Tip ? QVariant() : QString();  // no interval led to x0
    const Extended Steps[] = {S.SmallestStep, S.LargestStep, S.ClosingStep};
    // Statistics 3 ... 5 are the steps, hence the 3 taken off.
    const Extended Step = Steps[Stat - 3];
    return Tip ? Q(OwnStepTooltip(RealToText(Step))) : Q(OwnShortStep(RealToText(Step)));
}

QVariant TResultsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (!Results_) return {};
    if (Orientation == Qt::Vertical) {
        // x, the row's own header.
        if (Role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        // The x header greys together with the cells; SetStale announces both.
        if (Role == Qt::ForegroundRole) return Stale_ ? QVariant(StaleBrush()) : QVariant();
        // The section is held against rowCount() before X is indexed with it.
        if (Role != Qt::DisplayRole || Section < 0 || Section >= rowCount()) return {};
        return Q(RealToText(Results_->X[static_cast<std::size_t>(Section)]));
    }
    if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole) return {};
    const bool Tip = Role == Qt::ToolTipRole;
    const int N = static_cast<int>(Results_->Names.size());
    const int P = PerVariable();
    // The same division as in data(): the quotient picks the variable, the remainder its column.
    if (Section < P * N) {
        const std::string& Name = Results_->Names[static_cast<std::size_t>(Section / P)];
        if (Section % P == 0) return Tip ? Q(OwnValueHeaderTip) : Q(Name);
        if (Section % P == 2) return Tip ? Q(OwnProvenHeaderTip) : Q(OwnProvenHeader(Name));
        return Tip ? Q(OwnDigitsHeaderTip) : Q(OwnDigitsHeader(Name));
    }
    const int M = ExactCount();
    if (Section < P * N + 2 * M) {
        const std::string& Name =
            Results_->ExactNames[static_cast<std::size_t>((Section - P * N) / 2)];
        if ((Section - P * N) % 2 == 0) return Tip ? Q(OwnExactHeaderTip) : Q(OwnExactHeader(Name));
        return Tip ? Q(OwnTrueErrorHeaderTip) : Q(OwnTrueErrorHeader(Name));
    }
    const int Stat = Section - P * N - 2 * M;
    // StatsHeader indexes its table unchecked, so a section past the last column has to stop here.
    if (Stat >= StatsColumns) return {};
    return Q(StatsHeader(Stat, Tip));
}
