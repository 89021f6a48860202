#include "ProvenText.h"

#include <limits>

#include "Accuracy.h"
#include "DecimalSeparator.h"
#include "RealToText.h"
#include "TextToReal.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::string ProvenHeaderCells(const std::vector<std::string>& Names) {
    std::string Text;
    for (const char* Kind : {"lo_", "hi_", "proven_"})
        for (const std::string& N : Names) Text += ";" + std::string(Kind) + N;
    return Text;
}

std::string OutwardText(Extended V, bool Up) {
    if (V == 0) return "0";
    // The text's decimal is beyond V when its nearest extended real is (the conversion is
    // monotonic and V is one of its values); where it rounds to V itself, the decimal may lie on
    // either side, so the text of a point a little further out is tried.
    Extended Candidate = V;
    for (int Try = 0; Try < 64; ++Try) {
        const std::string Text = RealToText(Candidate, '.');
        const Extended Back = TextToReal(Text, '.');
        if (Up ? Back > V : Back < V) {
            std::string Shown = Text;
            for (char& C : Shown)
                if (C == '.') C = DecimalSeparator();
            return Shown;
        }
        // Fifteen digits move by a unit of 1E-15 of the value at most: one such unit, then
        // twice as far at each try.
        Extended Step = Abs(Candidate) * Extended(1E-15L);
        if (!(Step > 0)) Step = std::numeric_limits<Extended>::min();
        for (int K = 0; K < Try; ++K) Step = Step * 2;
        Candidate = Up ? AddUp(V, Step) : SubDown(V, Step);
        if (!IsFinite(Candidate)) break;
    }
    return Up ? "INF" : "-INF";
}

Extended ProvenErrorBound(Extended Value, const Interval& Box) {
    if (!IsFinite(Value) || !Box.Proven()) return std::numeric_limits<Extended>::quiet_NaN();
    return Max(SubUp(Value, Box.Lo), SubUp(Box.Hi, Value));
}

int ProvenDigits(Extended Value, const Interval& Box) {
    if (!IsFinite(Value) || !Box.Proven()) return 0;
    // The bound and one place more: the digit count compares it with half units that are
    // themselves rounded to nearest. A box that is the value itself (an initial value typed
    // exactly, 0 among them) proves every digit.
    const Extended Error = ProvenErrorBound(Value, Box);
    return CorrectDigits(Value, Error == 0 ? Error : NextUp(NextUp(Error)));
}

std::string ProvenRowCells(const Extended* Values, const Interval* Boxes, std::size_t N) {
    std::string Text;
    for (std::size_t C = 0; C < N; ++C)
        Text += ";" + (Boxes ? OutwardText(Boxes[C].Lo, false) : "?");
    for (std::size_t C = 0; C < N; ++C)
        Text += ";" + (Boxes ? OutwardText(Boxes[C].Hi, true) : "?");
    for (std::size_t C = 0; C < N; ++C)
        Text += ";" + (Boxes ? std::to_string(ProvenDigits(Values[C], Boxes[C])) : "?");
    return Text;
}

std::string ProvenStopText(const ProvenSolution& Solution, const ProvenSettings& Settings) {
    std::string Why;
    switch (Solution.Stop) {
        case ProvenStop::None:
            return "";
        case ProvenStop::TooWide:
            Why = "рамка решения шире " + RealToText(Settings.MaxWidth) + " его величины";
            break;
        case ProvenStop::NoEnclosure:
            Why =
                "не удалось доказать, что решение существует на следующем шаге (особая точка "
                "или рост без предела)";
            break;
        case ProvenStop::Undefined:
            Why = "функция вне своей области или деление на интервал, содержащий 0";
            break;
    }
    return "от x = " + RealToText(Solution.LostFrom) + " ничего не доказано: " + Why;
}

QUORVANE_EXTENDED_NAMESPACE_END
