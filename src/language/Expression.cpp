#include "Expression.h"

#include <algorithm>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "LanguageError.h"
#include "Program.h"
#include "SourceText.h"
#include "TextToReal.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using Kind = ExpressionTree::Kind;

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}
bool IsLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

// The extended reals nearest to pi and e.
const Extended Pi = DecimalToReal(false, "3141592653589793238462643383279502884197", -39);
const Extended E = DecimalToReal(false, "2718281828459045235360287471352662497757", -39);

class Reader {
public:
    Reader(std::string_view Line, int LineNumber, std::size_t Offset)
        : Line_(Line), LineNumber_(LineNumber), P_(Offset) {}

    ExpressionTree Read() {
        Peek();
        Tree_.Column = Column(P_);
        Tree_.Root = Sum();
        return std::move(Tree_);
    }
    std::size_t Offset() const { return P_; }

private:
    [[noreturn]] void Fail(std::size_t At, const std::string& Message) const {
        throw ELanguageError(LineNumber_, ColumnOf(Line_, At), Message);
    }
    int Column(std::size_t At) const { return ColumnOf(Line_, At); }
    char Peek() {
        SkipSpaces(Line_, P_);
        return P_ < Line_.size() ? Line_[P_] : '\0';
    }
    std::uint32_t Add(ExpressionTree::Node N) {
        Tree_.Nodes.push_back(std::move(N));
        return static_cast<std::uint32_t>(Tree_.Nodes.size() - 1);
    }
    std::uint32_t Binary(Kind What, int Col, std::uint32_t L, std::uint32_t R) {
        ExpressionTree::Node N{What, Col};
        N.Left = L;
        N.Right = R;
        return Add(std::move(N));
    }
    // Every level that can nest another counts, so the reading's own depth stays bounded.
    struct Deeper {
        Reader& R;
        Deeper(Reader& Owner, std::size_t At) : R(Owner) {
            if (++R.Depth_ > MaxNesting)
                R.Fail(At, "слишком глубокая вложенность (больше " + std::to_string(MaxNesting) +
                               " уровней)");
        }
        ~Deeper() { --R.Depth_; }
    };

    // Every way back into Sum passes a level that counts (a parenthesis, a function's argument,
    // a unary sign, an exponent).
    std::uint32_t Sum() {
        std::uint32_t L = Product();
        for (;;) {
            const char C = Peek();
            if (C != '+' && C != '-') return L;
            const int Col = Column(P_++);
            L = Binary(C == '+' ? Kind::Add : Kind::Subtract, Col, L, Product());
        }
    }
    std::uint32_t Product() {
        std::uint32_t L = Unary();
        for (;;) {
            const char C = Peek();
            if (C != '*' && C != '/') return L;
            const int Col = Column(P_++);
            L = Binary(C == '*' ? Kind::Multiply : Kind::Divide, Col, L, Unary());
        }
    }
    std::uint32_t Unary() {
        const char C = Peek();
        if (C == '-' || C == '+') {
            Deeper D(*this, P_);
            const int Col = Column(P_++);
            const std::uint32_t Operand = Unary();
            if (C == '+') return Operand;
            ExpressionTree::Node N{Kind::Negate, Col};
            N.Left = Operand;
            return Add(std::move(N));
        }
        return PowerOf();
    }
    std::uint32_t PowerOf() {
        const std::uint32_t Base = Primary();
        if (Peek() != '^') return Base;
        Deeper D(*this, P_);
        const int Col = Column(P_++);
        // An integer literal, signed or not, and not itself raised to a power: a chain of
        // products. Anything else: the general power.
        std::size_t Q = P_;
        SkipSpaces(Line_, Q);
        bool Negative = false;
        if (Q < Line_.size() && Line_[Q] == '-') {
            Negative = true;
            ++Q;
            SkipSpaces(Line_, Q);
        }
        std::size_t End = Q;
        while (End < Line_.size() && IsDigit(Line_[End])) ++End;
        std::size_t After = End;
        SkipSpaces(Line_, After);
        const bool Literal = End > Q &&
                             (End == Line_.size() ||
                              (Line_[End] != '.' && Line_[End] != ',' && Line_[End] != 'e' &&
                               Line_[End] != 'E' && !IsLetter(Line_[End]) && Line_[End] != '_')) &&
                             (After == Line_.size() || Line_[After] != '^');
        if (Literal) {
            const std::string_view Digits = Line_.substr(Q, End - Q);
            const std::size_t First = Digits.find_first_not_of('0');
            const std::string_view Significant =
                First == std::string_view::npos ? std::string_view{} : Digits.substr(First);
            if (Significant.size() > 5 ||
                (!Significant.empty() && std::stol(std::string(Significant)) > MaxIntegerExponent))
                Fail(Q, "показатель степени больше " + std::to_string(MaxIntegerExponent) +
                            " (для дробной степени напишите его как число с точкой)");
            const long N = Significant.empty() ? 0 : std::stol(std::string(Significant));
            P_ = End;
            ExpressionTree::Node Node{Kind::IntegerPower, Col};
            Node.Left = Base;
            Node.Exponent = Negative ? -N : N;
            return Add(std::move(Node));
        }
        return Binary(Kind::Power, Col, Base, Unary());
    }
    std::uint32_t Primary() {
        const char C = Peek();
        const std::size_t Start = P_;
        if (C == '(') {
            Deeper D(*this, P_);
            ++P_;
            const std::uint32_t Inner = Sum();
            if (Peek() != ')') Fail(P_, "ожидается ')'");
            ++P_;
            return Inner;
        }
        if (IsDigit(C) || C == '.' || C == ',') return Number();
        if (IsLetter(C)) {
            const std::string Name(ReadName(Line_, P_));
            if (Peek() == '(') {
                const RealFunction F = FindFunction(Name);
                if (!F) Fail(Start, "неизвестная функция '" + Name + "'");
                Deeper D(*this, P_);
                ++P_;
                const std::uint32_t Argument = Sum();
                if (Peek() != ')') Fail(P_, "ожидается ')'");
                ++P_;
                ExpressionTree::Node N{Kind::Call, Column(Start)};
                N.Left = Argument;
                N.Function = F;
                N.Name = Name;
                return Add(std::move(N));
            }
            if (Name == "x") return Add(ExpressionTree::Node(Kind::X, Column(Start)));
            if (Name == "pi" || Name == "e") {
                ExpressionTree::Node N{Kind::Number, Column(Start)};
                N.Value = Name == "pi" ? Pi : E;
                return Add(std::move(N));
            }
            if (IsFunctionName(Name)) Fail(P_, "ожидается '(' после имени функции '" + Name + "'");
            ExpressionTree::Node N{Kind::Name, Column(Start)};
            N.Name = Name;
            return Add(std::move(N));
        }
        if (C == '\0') Fail(P_, "ожидается выражение");
        if (C == ')') Fail(P_, "лишняя ')' или пропущено выражение");
        Fail(P_, "ожидается число, переменная, функция или '('");
    }
    std::uint32_t Number() {
        const std::size_t Start = P_;
        std::string Digits;
        long Scale = 0;
        while (P_ < Line_.size() && IsDigit(Line_[P_])) Digits += Line_[P_++];
        if (P_ < Line_.size() && (Line_[P_] == '.' || Line_[P_] == ',')) {
            ++P_;
            while (P_ < Line_.size() && IsDigit(Line_[P_])) {
                Digits += Line_[P_++];
                --Scale;
            }
        }
        if (Digits.empty()) Fail(Start, "ожидается число");
        long Exponent = 0;
        if (P_ < Line_.size() && (Line_[P_] == 'e' || Line_[P_] == 'E')) {
            ++P_;
            bool Negative = false;
            if (P_ < Line_.size() && (Line_[P_] == '+' || Line_[P_] == '-'))
                Negative = Line_[P_++] == '-';
            if (P_ >= Line_.size() || !IsDigit(Line_[P_]))
                Fail(P_, "ожидаются цифры порядка числа");
            // Beyond this every nonzero number is out of the range anyway.
            while (P_ < Line_.size() && IsDigit(Line_[P_])) {
                if (Exponent < 1'000'000) Exponent = Exponent * 10 + (Line_[P_] - '0');
                ++P_;
            }
            if (Negative) Exponent = -Exponent;
        }
        if (P_ < Line_.size() && (IsLetter(Line_[P_]) || Line_[P_] == '_'))
            Fail(P_, "после числа ожидается знак действия");
        if (P_ - Start > MaxNumberCharacters)
            Fail(Start, "число длиннее " + std::to_string(MaxNumberCharacters) + " символов");
        const bool Zero = Digits.find_first_not_of('0') == std::string::npos;
        Extended Value = 0;
        if (!Zero) {
            if (Exponent > 100'000 || Exponent < -100'000)
                Fail(Start, "число вне диапазона расширенной точности");
            Value = DecimalToReal(false, Digits, Exponent + Scale);
            if (IsInf(Value) || Value == 0) Fail(Start, "число вне диапазона расширенной точности");
        }
        ExpressionTree::Node N{Kind::Number, Column(Start)};
        N.Value = Value;
        return Add(std::move(N));
    }

    std::string_view Line_;
    int LineNumber_;
    std::size_t P_;
    int Depth_ = 0;
    ExpressionTree Tree_;
};

// A tree's operations in written order: the left operand first, then the right, then the
// operation itself. Iterative, so a deep tree cannot exhaust the stack.
template <class Visit>
void PostOrder(const ExpressionTree& Tree, const Visit& OnNode) {
    struct Item {
        std::uint32_t Node;
        int State;
    };
    std::vector<Item> Stack{{Tree.Root, 0}};
    while (!Stack.empty()) {
        Item& Top = Stack.back();
        const ExpressionTree::Node& N = Tree.Nodes[Top.Node];
        const bool Two = N.What == Kind::Add || N.What == Kind::Subtract ||
                         N.What == Kind::Multiply || N.What == Kind::Divide ||
                         N.What == Kind::Power;
        const bool One =
            N.What == Kind::Negate || N.What == Kind::Call || N.What == Kind::IntegerPower;
        if (Top.State == 0 && (One || Two)) {
            Top.State = 1;
            Stack.push_back({N.Left, 0});
        } else if (Top.State == 1 && Two) {
            Top.State = 2;
            Stack.push_back({N.Right, 0});
        } else {
            const std::uint32_t Done = Top.Node;
            Stack.pop_back();
            OnNode(Done);
        }
    }
}

}  // namespace

void SkipSpaces(std::string_view Line, std::size_t& Offset) {
    while (Offset < Line.size() && (Line[Offset] == ' ' || Line[Offset] == '\t')) ++Offset;
}

std::string_view ReadName(std::string_view Line, std::size_t& Offset) {
    const std::size_t Start = Offset;
    if (Offset >= Line.size() || !IsLetter(Line[Offset])) return {};
    while (Offset < Line.size() &&
           (IsLetter(Line[Offset]) || IsDigit(Line[Offset]) || Line[Offset] == '_'))
        ++Offset;
    return Line.substr(Start, Offset - Start);
}

ExpressionTree ReadExpression(std::string_view Line, int LineNumber, std::size_t& Offset) {
    Reader R(Line, LineNumber, Offset);
    ExpressionTree Tree = R.Read();
    Offset = R.Offset();
    return Tree;
}

std::vector<NameUse> NamesRead(const ExpressionTree& Tree) {
    std::vector<NameUse> Names;
    PostOrder(Tree, [&](std::uint32_t I) {
        const ExpressionTree::Node& N = Tree.Nodes[I];
        if (N.What == Kind::Name) Names.push_back({N.Name, N.Column});
    });
    return Names;
}

std::uint32_t Compile(const ExpressionTree& Tree, Program& P,
                      const std::vector<std::string>& Names) {
    std::vector<std::uint32_t> Slot(Tree.Nodes.size());
    PostOrder(Tree, [&](std::uint32_t I) {
        const ExpressionTree::Node& N = Tree.Nodes[I];
        switch (N.What) {
            case Kind::Number:
                Slot[I] = P.AddConstant(N.Value);
                break;
            case Kind::X:
                Slot[I] = Program::XSlot;
                break;
            case Kind::Name: {
                const auto At = std::find(Names.begin(), Names.end(), N.Name);
                Slot[I] = P.StateSlot(static_cast<std::size_t>(At - Names.begin()));
                break;
            }
            case Kind::Negate:
                Slot[I] = P.Add(Operation::Negate, Slot[N.Left]);
                break;
            case Kind::Add:
                Slot[I] = P.Add(Operation::Add, Slot[N.Left], Slot[N.Right]);
                break;
            case Kind::Subtract:
                Slot[I] = P.Add(Operation::Subtract, Slot[N.Left], Slot[N.Right]);
                break;
            case Kind::Multiply:
                Slot[I] = P.Add(Operation::Multiply, Slot[N.Left], Slot[N.Right]);
                break;
            case Kind::Divide:
                Slot[I] = P.Add(Operation::Divide, Slot[N.Left], Slot[N.Right]);
                break;
            case Kind::Call:
                Slot[I] = P.Add(Operation::Call, Slot[N.Left], 0, N.Function);
                break;
            case Kind::Power:
                Slot[I] = P.Add(Operation::Power, Slot[N.Left], Slot[N.Right]);
                break;
            case Kind::IntegerPower: {
                // ((a * a) * a) ..., n - 1 products; a^0 is 1 and a^-n is 1 / a^n.
                const long Count = N.Exponent < 0 ? -N.Exponent : N.Exponent;
                const std::uint32_t Base = Slot[N.Left];
                std::uint32_t Result;
                if (Count == 0) {
                    Result = P.AddConstant(1);
                } else {
                    Result = Base;
                    for (long K = 1; K < Count; ++K)
                        Result = P.Add(Operation::Multiply, Result, Base);
                }
                if (N.Exponent < 0) Result = P.Add(Operation::Divide, P.AddConstant(1), Result);
                Slot[I] = Result;
                break;
            }
        }
    });
    return Slot[Tree.Root];
}

Extended EvaluateConstant(const ExpressionTree& Tree, int LineNumber, Extended X) {
    for (const NameUse& Use : NamesRead(Tree))
        throw ELanguageError(LineNumber, Use.Column,
                             "здесь нужно число, а не переменная '" + Use.Name + "'");
    Program P(1);
    P.SetResult(0, Compile(Tree, P, {}));
    const Extended NoState = 0;
    Extended Value = 0;
    try {
        P.EvaluateRaising(X, &NoState, &Value);
    } catch (const EMathError& E) {
        throw ELanguageError(LineNumber, Tree.Column, E.Message());
    }
    return Value;
}

Extended ReadConstantText(std::string_view Text) {
    const std::vector<SourceLine> Lines = SplitSourceLines(Text);
    if (Lines.size() != 1) throw ELanguageError(1, 1, "ожидается одна строка");
    const std::string_view Line = Lines[0].Text;
    std::size_t P = 0;
    const ExpressionTree Tree = ReadExpression(Line, 1, P);
    SkipSpaces(Line, P);
    if (P < Line.size()) throw ELanguageError(1, ColumnOf(Line, P), "лишние символы после числа");
    return EvaluateConstant(Tree, 1);
}

QUORVANE_EXTENDED_NAMESPACE_END
