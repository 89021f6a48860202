#pragma once
// Expressions of the system language, read from one line: + - * / with the usual precedence,
// left to right; unary minus; ^ (right-associative, tighter than unary minus) with an integer
// literal exponent as a chain of products, or any other exponent as GeneralPower; parentheses;
// numbers with "." or "," as the separator and an optional exponent; the constants pi and e;
// x; the variables; the functions of Functions.h applied to one argument in parentheses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Extended.h"
#include "Functions.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class Program;

inline constexpr int MaxNesting = 1000;
// a^n is n - 1 products: a larger literal exponent would make a program of millions.
inline constexpr long MaxIntegerExponent = 10'000;
// A longer number is not a number anyone types; its exact conversion would take long.
inline constexpr std::size_t MaxNumberCharacters = 1000;

// An expression read but not compiled: its variables are names until every equation is known.
struct ExpressionTree {
    enum class Kind : std::uint8_t {
        Number,
        X,
        Name,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        IntegerPower,
        Power,
        Call
    };
    struct Node {
        Node(Kind Of, int At) : What(Of), Column(At) {}
        Kind What;
        int Column;              // where it starts on its line
        std::uint32_t Left = 0;  // the operand(s): indices of nodes
        std::uint32_t Right = 0;
        long Exponent = 0;   // IntegerPower
        Extended Value = 0;  // Number
        // Number: whether Value is exactly the number written (a decimal such as 0, 2 or 0.5;
        // never pi or e), and which named constant it stands for (TypedSystem's
        // ConstantExpressions, -1: none). What an enclosure of the true value starts from.
        bool Exact = false;
        std::int32_t Named = -1;
        std::string Name;                 // Name
        RealFunction Function = nullptr;  // Call
    };
    std::vector<Node> Nodes;
    std::uint32_t Root = 0;
    int Column = 0;  // where the expression starts
};

// Reads an expression from Line starting at byte Offset (after spaces), up to the end of the
// line or a character that cannot continue it; Offset is left there. Raises ELanguageError
// (with LineNumber) for what is not an expression.
ExpressionTree ReadExpression(std::string_view Line, int LineNumber, std::size_t& Offset);

// The names an expression reads, with their columns, in the order written.
struct NameUse {
    std::string Name;
    int Column;
};
std::vector<NameUse> NamesRead(const ExpressionTree& Tree);

// Compiles Tree into P as f_Component, variable Names[c] being component c (every name of Tree
// is one of them).
void Compile(const ExpressionTree& Tree, Program& P, const std::vector<std::string>& Names,
             std::size_t Component);

// The value of an expression that reads no variable, evaluated as written with x = X; raises
// ELanguageError at the expression's place for a variable, and at the faulty operation's for a
// fault, named in words as a run's faults are («деление на ноль», SystemFault.h).
Extended EvaluateConstant(const ExpressionTree& Tree, int LineNumber, Extended X = 0);

// A whole text that is an expression without variables (an option's value, a box's text, a
// line of --eval), its value evaluated as written with x = X; ELanguageError (line 1) otherwise.
Extended ReadConstantText(std::string_view Text, Extended X = 0);

// Reads a name ([A-Za-z][A-Za-z0-9_]*) at Offset, or returns an empty string.
std::string_view ReadName(std::string_view Line, std::size_t& Offset);
void SkipSpaces(std::string_view Line, std::size_t& Offset);

QUORVANE_EXTENDED_NAMESPACE_END
