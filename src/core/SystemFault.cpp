/*
 * Turns floating-point errors into exceptions whose text tells the user what happened and at which
 * x. FaultKindOf picks the kind, FaultKindText words it, and the ESystemFault constructor joins
 * the words with x. The default EvaluateFindingFault takes this path; SystemFaultText can then add
 * the equation's name.
 */
#include "SystemFault.h"

#include "FloatingPointFaults.h"
#include "RealToText.h"
#include "RightHandSides.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

const char* FaultKindText(FaultKind Kind) {
    switch (Kind) {
        case FaultKind::DivisionByZero:
            return "деление на ноль";
        case FaultKind::LogarithmOfNonPositive:
            return "логарифм от неположительного числа";
        case FaultKind::RootOfNegative:
            return "корень из отрицательного числа";
        case FaultKind::PowerOfNegative:
            return "степень отрицательного числа с нецелым показателем";
        case FaultKind::Overflow:
            return "переполнение: значение больше 1,19E4932";
        case FaultKind::InvalidOperation:
            // Leaves the switch for the general text below, which also serves a value outside the
            // enumeration.
            break;
    }
    return "недопустимая операция (неопределённость вида 0/0, ∞ − ∞ или 0·∞)";
}

FaultKind FaultKindOf(const EMathError& Error) {
    if (dynamic_cast<const EOverflow*>(&Error)) return FaultKind::Overflow;
    if (dynamic_cast<const EZeroDivide*>(&Error)) return FaultKind::DivisionByZero;
    // Any other EMathError counts as invalid, so the logarithm, root and power kinds never come
    // from here.
    return FaultKind::InvalidOperation;
}

ESystemFault::ESystemFault(FaultKind Kind, Extended X, std::size_t Equation, int Column)
    : Exception(std::string(FaultKindText(Kind)) + " при x = " + RealToText(X)),
      Kind_(Kind),
      X_(X),
      Equation_(Equation),
      Column_(Column) {}

std::string SystemFaultText(const ESystemFault& Fault, const std::string& EquationName) {
    std::string Text = Fault.what();
    if (Fault.Equation() != NoEquation) Text += " (уравнение для " + EquationName + ")";
    return Text;
}

ERunaway::ERunaway(Extended X)
    : Exception("решение, по-видимому, уходит в бесконечность около x = " + RealToText(X)), X_(X) {}

void RightHandSides::EvaluateFindingFault(Extended X, const Extended* State, Extended* Out) const {
    try {
        EvaluateRaising(X, State, Out);
    } catch (const EMathError& E) {
        // Clears the sticky flags before the new throw, so that the exception alone carries the
        // fault.
        ClearFaults();
        throw ESystemFault(FaultKindOf(E), X, NoEquation);
    }
}

QUORVANE_EXTENDED_NAMESPACE_END
