#include "ResultsModel.h"

#include "OwnSystemTexts.h"
#include "RealToText.h"

namespace {

QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

}  // namespace

void TResultsModel::SetResults(OwnResults* Results) {
    beginResetModel();
    Results_ = Results;
    endResetModel();
}

void TResultsModel::AppendRows(const OwnResults& More) {
    if (!Results_ || More.Count() == 0) return;
    const int First = static_cast<int>(Results_->Count());
    beginInsertRows(QModelIndex(), First, First + static_cast<int>(More.Count()) - 1);
    Results_->Append(More);
    endInsertRows();
}

int TResultsModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() || !Results_ ? 0 : static_cast<int>(Results_->Count());
}

int TResultsModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() || !Results_
               ? 0
               : 1 + 2 * static_cast<int>(Results_->Names.size()) + 2 * ExactCount() + 4;
}

int TResultsModel::ExactCount() const {
    return Results_ ? static_cast<int>(Results_->ExactNames.size()) : 0;
}

QVariant TResultsModel::data(const QModelIndex& Index, int Role) const {
    if (!Results_ || !Index.isValid()) return {};
    if (Role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole && Role != Qt::AccessibleTextRole)
        return {};
    const std::size_t K = static_cast<std::size_t>(Index.row());
    const int N = static_cast<int>(Results_->Names.size());
    const int C = Index.column();
    const bool Tip = Role == Qt::ToolTipRole;
    if (C == 0) return Tip ? QVariant() : Q(RealToText(Results_->X[K]));
    if (C <= 2 * N) {
        const std::size_t V = static_cast<std::size_t>((C - 1) / 2);
        if ((C - 1) % 2 == 0) return Tip ? QVariant() : Q(RealToText(Results_->Row(K)[V]));
        const ValueAccuracy Accuracy =
            Results_->Estimated ? Results_->Accuracy[K * N + V] : ValueAccuracy{};
        if (Tip)
            return OwnResults::IsStart(K) ? QString::fromUtf8(OwnStartValueTooltip)
                                          : Q(OwnErrorTooltip(Accuracy, Results_->Estimated));
        return Q(DigitsText(Accuracy));
    }
    if (Tip) return {};
    // Each exact solution with its true error, as the table's text has them (SystemTableText.h).
    const int M = ExactCount();
    if (C <= 2 * N + 2 * M) {
        const std::size_t E =
            K * static_cast<std::size_t>(M) + static_cast<std::size_t>((C - 2 * N - 1) / 2);
        return (C - 2 * N - 1) % 2 == 0 ? Q(RealToText(Results_->Exact[E]))
                                        : Q(TrueErrorText(Results_->TrueError[E]));
    }
    const IntervalStats& S = Results_->Stats[K];
    const bool Start = OwnResults::IsStart(K);  // no interval led to x0: no steps
    switch (C - 2 * N - 2 * M) {
        case 1:
            return QString::number(S.Passes);
        case 2:
            return QString::number(S.Rejected);
        case 3:
            return Start ? QString() : Q(RealToText(S.SmallestStep));
        default:
            return Start ? QString() : Q(RealToText(S.LargestStep));
    }
}

QVariant TResultsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole || !Results_) return {};
    if (Orientation == Qt::Vertical) return Section + 1;
    const int N = static_cast<int>(Results_->Names.size());
    if (Section == 0) return QString::fromUtf8(OwnXHeader);
    if (Section <= 2 * N) {
        const std::string& Name = Results_->Names[static_cast<std::size_t>((Section - 1) / 2)];
        return (Section - 1) % 2 == 0 ? Q(Name) : Q(OwnDigitsHeader(Name));
    }
    const int M = ExactCount();
    if (Section <= 2 * N + 2 * M) {
        const std::string& Name =
            Results_->ExactNames[static_cast<std::size_t>((Section - 2 * N - 1) / 2)];
        return (Section - 2 * N - 1) % 2 == 0 ? Q(OwnExactHeader(Name))
                                              : Q(OwnTrueErrorHeader(Name));
    }
    switch (Section - 2 * N - 2 * M) {
        case 1:
            return QString::fromUtf8(OwnPassesHeader);
        case 2:
            return QString::fromUtf8(OwnRejectedHeader);
        case 3:
            return QString::fromUtf8(OwnSmallestStepHeader);
        default:
            return QString::fromUtf8(OwnLargestStepHeader);
    }
}
