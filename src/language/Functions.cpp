/*
 * Keeps one fixed table from names to function pointers and searches it in order, matching names
 * exactly, case included. A row added there is at once found, reserved as a name and listed.
 */
#include "Functions.h"

#include "Elementary.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// Gives Abs the signature of RealFunction, so that the table can hold its address.
Extended AbsOf(Extended X) {
    return Abs(X);
}

struct NamedFunction {
    std::string_view Name;
    RealFunction Function;
};

constexpr NamedFunction Functions[] = {
    {"abs", AbsOf},        {"sqrt", Sqrt},        {"exp", RoundedExp},   {"ln", RoundedLn},
    {"sin", RoundedSin},   {"cos", RoundedCos},   {"tan", RoundedTan},   {"atan", RoundedAtan},
    {"sinh", RoundedSinh}, {"cosh", RoundedCosh}, {"tanh", RoundedTanh},
};

}  // namespace

RealFunction FindFunction(std::string_view Name) {
    for (const NamedFunction& F : Functions)
        if (F.Name == Name) return F.Function;
    return nullptr;
}

bool IsFunctionName(std::string_view Name) {
    return FindFunction(Name) != nullptr;
}

std::vector<std::string> FunctionNames() {
    std::vector<std::string> Names;
    for (const NamedFunction& F : Functions) Names.emplace_back(F.Name);
    return Names;
}

QUORVANE_EXTENDED_NAMESPACE_END
