#pragma once
// The example window's list: exp(1) ... exp(10).
#include <string>

inline constexpr int ExampleLineCount = 10;

// "exp(1)=2,71828182845905\r\n": line N (1 ... ExampleLineCount), with the lists' line break.
std::string ExampleLine(int N);
