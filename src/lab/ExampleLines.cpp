/*
 * Builds one CR LF-ended row from N and its exponential.
 */
#include "ExampleLines.h"

#include "Exponential.h"
#include "RealToText.h"
#include "Rounding.h"

std::string ExampleLine(int N) {
    return "exp(" + IntToText(N) + ")=" + RealToText(Exp(N)) + "\r\n";
}
