#pragma once
// The elementary functions of the extended format rounded exactly once to nearest (ties to
// even), in exact integer arithmetic: the slow path behind the fast evaluations of
// Elementary.h, and the whole of it where those cannot decide. Independent of the form of the
// extended real, so values travel as the software type's bits.
#include "SoftExtended.h"

enum class ElementaryFunction { Exp, Ln, Sin, Cos, Tan, Atan, Sinh, Cosh, Tanh };

struct ElementaryResult {
    SoftExtended Value;
    unsigned Faults = 0;  // SoftInvalid, SoftZeroDivide, SoftOverflow for the caller to raise
};

// F(X) for any X that is not a NaN or a rejected encoding (the caller applies the arithmetic's
// NaN rules to those). Leaves the fault flags alone.
ElementaryResult ExactElementary(ElementaryFunction F, SoftExtended X);

// How many evaluations since the program started needed more than the first precision of the
// exact path (its rounding test could not decide at the first try).
unsigned long ExactElementaryRetries();
