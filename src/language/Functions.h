#pragma once
// The functions a system's expressions may call, by name: each takes one extended real and
// rounds its result once, with the faults of the arithmetic (sticky flags, no exceptions).
#include <string>
#include <string_view>
#include <vector>

#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

using RealFunction = Extended (*)(Extended);

// The function of that name, or nullptr.
RealFunction FindFunction(std::string_view Name);

// Whether the name is a function's, so that it cannot name a variable.
bool IsFunctionName(std::string_view Name);

// Every function's name, in a fixed order (for a hint at a name nearly right).
std::vector<std::string> FunctionNames();

QUORVANE_EXTENDED_NAMESPACE_END
