/*
 * Builds the header and rows of a system's result table as semicolon-separated text. The header
 * and ValuesText go through the same groups in the same order, which keeps each cell under its
 * name, so a change to one needs the same change in the other. Both kinds of row start with
 * ValuesText and differ only in the statistics they append. Errors, estimated or true, all pass
 * through ErrorFigureText.
 */
#include "SystemTableText.h"

#include "DecimalSeparator.h"
#include "RealToText.h"

std::string SystemTableHeader(const std::vector<std::string>& Names, SystemTableColumns Columns,
                              const std::vector<std::string>& ExactNames) {
    std::string Text = "x";
    for (const std::string& N : Names) Text += ";" + N;
    if (Columns.Errors) {
        for (const std::string& N : Names) Text += ";err_" + N;
        for (const std::string& N : Names) Text += ";digits_" + N;
    }
    for (const std::string& N : ExactNames) Text += ";exact_" + N;
    for (const std::string& N : ExactNames) Text += ";true_err_" + N;
    if (Columns.Stats) Text += ";passes;rejected;at_hmin;hmin;hmax;hlast";
    return Text + "\n";
}

namespace {

// x, the values and, with Columns.Errors, their errors and digits; then the exact cells.
std::string ValuesText(Extended X, const Extended* Values, std::size_t N,
                       SystemTableColumns Columns, const ValueAccuracy* Accuracy,
                       ExactCells Exact) {
    std::string Text = RealToText(X);
    for (std::size_t C = 0; C < N; ++C) Text += ";" + RealToText(Values[C]);
    // Accuracy is read only inside this branch, so it may be null when the errors are not asked
    // for.
    if (Columns.Errors) {
        for (std::size_t C = 0; C < N; ++C) Text += ";" + ErrorFigureText(Accuracy[C]);
        for (std::size_t C = 0; C < N; ++C) Text += ";" + DigitsText(Accuracy[C]);
    }
    for (std::size_t I = 0; I < Exact.Count; ++I) Text += ";" + RealToText(Exact.Exact[I]);
    for (std::size_t I = 0; I < Exact.Count; ++I) Text += ";" + TrueErrorText(Exact.TrueError[I]);
    return Text;
}

}  // namespace

std::string SystemTableStartRow(Extended X0, const Extended* Values, std::size_t N,
                                SystemTableColumns Columns, const ValueAccuracy* Accuracy,
                                ExactCells Exact) {
    // Six fields, as in the header's statistics: three zero counts and three empty steps.
    return ValuesText(X0, Values, N, Columns, Accuracy, Exact) +
           (Columns.Stats ? ";0;0;0;;;\n" : "\n");
}

std::string SystemTableRow(Extended X, const Extended* Values, std::size_t N,
                           SystemTableColumns Columns, const ValueAccuracy* Accuracy,
                           const IntervalStats& Stats, ExactCells Exact) {
    std::string Text = ValuesText(X, Values, N, Columns, Accuracy, Exact);
    if (Columns.Stats)
        Text += ";" + std::to_string(Stats.Passes) + ";" + std::to_string(Stats.Rejected) + ";" +
                std::to_string(Stats.AtMinimumStep) + ";" + RealToText(Stats.SmallestStep) + ";" +
                RealToText(Stats.LargestStep) + ";" + RealToText(Stats.ClosingStep);
    return Text + "\n";
}

std::string ErrorFigureText(const ValueAccuracy& Accuracy) {
    if (!Accuracy.Reliable) return "?";
    const Extended E = Abs(Accuracy.Error);
    if (E == 0) return "0";
    // Infinity and NaN have no digits to round, so they leave before the parsing below.
    if (!IsFinite(E)) return RealToText(E);
    // The 15-digit text's digits, rounded once more to three: d1,d2d3E(N - 1).
    const std::string Full = RealToText(E, '.');
    std::string Digits;
    int Exponent = 0, Point = -1;
    // Without an 'E' the whole text is the mantissa and Exponent stays 0.
    const std::size_t Mark = Full.find('E');
    const std::string Mantissa = Full.substr(0, Mark);
    if (Mark != std::string::npos) Exponent = std::stoi(Full.substr(Mark + 1));
    int Lead = 0;  // digits before the point in Mantissa
    for (char C : Mantissa) {
        if (C == '.') {
            Point = Lead;
            continue;
        }
        if (Point < 0) ++Lead;
        Digits += C;
    }
    // No point in the text means that it stands after the last digit.
    if (Point < 0) Point = Lead;
    const std::size_t First = Digits.find_first_not_of('0');
    // A denormal error, which the number text shows as "0", is shown so here too.
    if (First == std::string::npos) return "0";
    // The decimal exponent of the first significant digit.
    int N = Exponent + Point - 1 - static_cast<int>(First);
    std::string D = Digits.substr(First);
    // Padding with zeros lets D[0] to D[3] be read even when the text has a single significant
    // digit.
    D.resize(std::max<std::size_t>(D.size(), 4), '0');
    int Three = (D[0] - '0') * 100 + (D[1] - '0') * 10 + (D[2] - '0');
    // Rounds to nearest, with an exact half going to the even neighbour: 1235 gives 124 and 1245
    // stays 124, while 12451 is above the half and gives 125.
    const bool Up =
        D[3] > '5' ||
        (D[3] == '5' && (D.find_first_not_of('0', 4) != std::string::npos || Three % 2 == 1));
    // A carry out of three digits moves to the exponent: 9996 becomes 1000, written as 100 with N
    // one higher. Three thus stays within 100 to 999, and T has exactly three characters.
    if (Up && ++Three == 1000) {
        Three = 100;
        ++N;
    }
    const std::string T = std::to_string(Three);
    return std::string(1, T[0]) + DecimalSeparator() + T.substr(1) + "E" + std::to_string(N);
}

std::string TrueErrorText(Extended TrueError) {
    // Marked reliable so that the figure is printed rather than "?"; Digits is not needed, as
    // ErrorFigureText does not read it.
    ValueAccuracy A;
    A.Reliable = true;
    A.Error = TrueError;
    return ErrorFigureText(A);
}

std::string DigitsText(const ValueAccuracy& Accuracy) {
    if (!Accuracy.Reliable) return "?";
    return std::to_string(Accuracy.Digits);
}
