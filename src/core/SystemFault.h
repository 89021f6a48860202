#pragma once
// A fault at run time in a typed system's integration, named where it arose: what happened, at
// which x (the position of the evaluation or pass that raised it, never the interval's start),
// and in which equation (its index in the system's order; a front end turns it into the
// equation's name and its line:column, which the language keeps with the system). The texts of
// the kinds, in Russian, live here only.
#include <cstddef>
#include <string>

#include "Errors.h"
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

enum class FaultKind {
    DivisionByZero,          // «деление на ноль»
    LogarithmOfNonPositive,  // «логарифм от неположительного числа»
    RootOfNegative,          // «корень из отрицательного числа»
    PowerOfNegative,  // «степень отрицательного числа с нецелым показателем»
    Overflow,         // «переполнение: значение больше 1,19E4932»
    InvalidOperation,  // an undefined form such as 0/0, inf - inf, 0 * inf, or a NaN
};

// The kind in words, for the user (decimal comma as the program's number text has it).
const char* FaultKindText(FaultKind Kind);

// The kind of one of the runtime's floating-point errors (EZeroDivide, EOverflow, EInvalidOp).
FaultKind FaultKindOf(const EMathError& Error);

inline constexpr std::size_t NoEquation = static_cast<std::size_t>(-1);

class ESystemFault : public Exception {
public:
    // what(): «деление на ноль при x = 0,5»; Equation is NoEquation where the fault is not one
    // equation's (a value of the state gone infinite in the integrator's own sums is the
    // equation's of that component). Column: where on the equation's line the operation that
    // faulted is written (from 1), 0 where no operation of the text is at fault (the
    // integrator's own sums).
    ESystemFault(FaultKind Kind, Extended X, std::size_t Equation, int Column = 0);

    FaultKind Kind() const { return Kind_; }
    Extended X() const { return X_; }
    std::size_t Equation() const { return Equation_; }
    int Column() const { return Column_; }

private:
    FaultKind Kind_;
    Extended X_;
    std::size_t Equation_;
    int Column_;
};

// «деление на ноль при x = 0,5 (уравнение для y)», for a front end that knows the names; the
// bracket is left out for NoEquation. A front end puts "FILE:LINE:COLUMN: " before it.
std::string SystemFaultText(const ESystemFault& Fault, const std::string& EquationName);

// A run that ended because its solution runs away to infinity (SystemRun.h states the rule):
// «решение, по-видимому, уходит в бесконечность около x = 1».
class ERunaway : public Exception {
public:
    explicit ERunaway(Extended X);
    Extended X() const { return X_; }

private:
    Extended X_;
};

QUORVANE_EXTENDED_NAMESPACE_END
