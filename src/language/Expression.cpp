#include "Expression.h"

#include <algorithm>
#include <cstdint>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "LanguageError.h"
#include "NameHints.h"
#include "Program.h"
#include "SourceText.h"
#include "SystemFault.h"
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

// Whether Digits x 10^Exponent10 (Digits nonzero) is an extended real itself: its significand
// D 5^e (e >= 0) or D / 5^-e (e < 0, D a multiple of 5^-e) an integer within 64 bits, D the
// digits without their leading and trailing zeros. A decimal this misses (one of more than 19
// digits that is still exact) is taken as rounded: its enclosure is then a place wider than it
// need be, never too narrow.
bool DecimalIsExact(const std::string& Digits, long Exponent10) {
    const std::size_t First = Digits.find_first_not_of('0');
    std::size_t Last = Digits.find_last_not_of('0');
    if (First == std::string::npos) return true;
    Exponent10 += static_cast<long>(Digits.size() - 1 - Last);
    if (Last - First + 1 > 19) return false;
    std::uint64_t D = 0;
    for (std::size_t I = First; I <= Last; ++I)
        D = D * 10 + static_cast<std::uint64_t>(Digits[I] - '0');
    for (; Exponent10 > 0; --Exponent10) {
        if (D > UINT64_MAX / 5) return false;
        D *= 5;
    }
    for (; Exponent10 < 0; ++Exponent10) {
        if (D % 5 != 0) return false;
        D /= 5;
    }
    return true;
}

// The extended reals nearest to pi and e.
const Extended Pi = DecimalToReal(false, "3141592653589793238462643383279502884197", -39);
// Both constants are written as 40 digits with no point; the scale of -39 puts it after the first
// digit.
const Extended E = DecimalToReal(false, "2718281828459045235360287471352662497757", -39);

class Reader {
public:
    Reader(std::string_view Line, int LineNumber, std::size_t Offset)
        : Line_(Line), LineNumber_(LineNumber), P_(Offset) {}

    ExpressionTree Read() {
        Peek();
        Tree_.Column = Column(P_);
        Tree_.Root = Sum();
        // The tree is moved out of the reader, so Read serves once per object.
        return std::move(Tree_);
    }
    std::size_t Offset() const { return P_; }

private:
    [[noreturn]] void Fail(std::size_t At, const std::string& Message) const {
        throw ELanguageError(LineNumber_, ColumnOf(Line_, At), Message);
    }
    int Column(std::size_t At) const { return ColumnOf(Line_, At); }
    // Skipping moves P_, so afterwards it stands on the character returned and a caller may step
    // over it with ++P_. The end of the line reads as '\0', which matches no operator.
    char Peek() {
        SkipSpaces(Line_, P_);
        return P_ < Line_.size() ? Line_[P_] : '\0';
    }
    // The functions the reading recurses through keep small frames: nodes, numbers and
    // messages are made in functions of their own, so that a nesting of MaxNesting levels
    // needs little stack, also in a build with sanitizers.
    [[gnu::noinline]] std::uint32_t Add(ExpressionTree::Node N) {
        Tree_.Nodes.push_back(std::move(N));
        // An index stays valid when Nodes grows and reallocates; a pointer to a node would not.
        return static_cast<std::uint32_t>(Tree_.Nodes.size() - 1);
    }
    [[gnu::noinline]] std::uint32_t Binary(Kind What, int Col, std::uint32_t L, std::uint32_t R) {
        ExpressionTree::Node N{What, Col};
        N.Left = L;
        N.Right = R;
        return Add(std::move(N));
    }
    [[gnu::noinline]] std::uint32_t Unary(Kind What, int Col, std::uint32_t Operand,
                                          long Exponent = 0, RealFunction F = nullptr) {
        ExpressionTree::Node N{What, Col};
        N.Left = Operand;
        N.Exponent = Exponent;
        N.Function = F;
        return Add(std::move(N));
    }
    [[noreturn, gnu::noinline]] void FailExpected(std::size_t At, const char* Message) const {
        Fail(At, Message);
    }
    [[noreturn, gnu::noinline]] void FailNesting(std::size_t At) const {
        Fail(At,
             "слишком глубокая вложенность (больше " + std::to_string(MaxNesting) + " уровней)");
    }
    void ExpectClosing() {
        if (Peek() != ')') FailExpected(P_, "ожидается ')'");
        ++P_;
    }
    // Every level that can nest another counts, so the reading's own depth stays bounded.
    struct Deeper {
        Reader& R;
        Deeper(Reader& Owner, std::size_t At) : R(Owner) {
            // Level 1000 is accepted and level 1001 fails. The destructor gives the level back, so
            // neighbours such as (a)+(b) do not add up.
            if (++R.Depth_ > MaxNesting) R.FailNesting(At);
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
            return Unary(Kind::Negate, Col, Operand);
        }
        return PowerOf();
    }
    std::uint32_t PowerOf() {
        const std::uint32_t Base = Primary();
        if (Peek() != '^') return Base;
        Deeper D(*this, P_);
        const int Col = Column(P_++);
        long N = 0;
        if (IntegerExponent(N)) return Unary(Kind::IntegerPower, Col, Base, N);
        return Binary(Kind::Power, Col, Base, Unary());
    }
    // An integer literal, signed or not, and not itself raised to a power: a chain of
    // products, read here into N. Anything else is the general power's exponent.
    [[gnu::noinline]] bool IntegerExponent(long& N) {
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
        if (!Literal) return false;
        const std::string_view Digits = Line_.substr(Q, End - Q);
        const std::size_t First = Digits.find_first_not_of('0');
        const std::string_view Significant =
            First == std::string_view::npos ? std::string_view{} : Digits.substr(First);
        if (Significant.size() > 5 ||
            (!Significant.empty() && std::stol(std::string(Significant)) > MaxIntegerExponent))
            Fail(Q, "показатель степени больше " + std::to_string(MaxIntegerExponent) +
                        " (для дробной степени напишите его как число с точкой)");
        N = Significant.empty() ? 0 : std::stol(std::string(Significant));
        if (Negative) N = -N;
        P_ = End;
        return true;
    }
    std::uint32_t Primary() {
        const char C = Peek();
        const std::size_t Start = P_;
        if (C == '(') {
            Deeper D(*this, P_);
            ++P_;
            const std::uint32_t Inner = Sum();
            ExpectClosing();
            return Inner;
        }
        if (IsDigit(C) || C == '.' || C == ',') return Number();
        if (IsLetter(C) || static_cast<unsigned char>(C) >= 0x80)
            RefuseCyrillicLookAlike(Line_, LineNumber_, Start);
        if (IsLetter(C)) {
            RealFunction F = nullptr;
            const std::uint32_t Leaf = Identifier(Start, F);
            if (!F) return Leaf;
            Deeper D(*this, P_);
            ++P_;
            const std::uint32_t Argument = Sum();
            ExpectClosing();
            return Unary(Kind::Call, Column(Start), Argument, 0, F);
        }
        Unexpected(C);
    }
    // A name at Start: a leaf (x, a constant, a variable), or a function whose '(' follows,
    // given in F.
    [[gnu::noinline]] std::uint32_t Identifier(std::size_t Start, RealFunction& F) {
        const std::string Name(ReadName(Line_, P_));
        if (Peek() == '(') {
            F = FindFunction(Name);
            if (!F)
                Fail(Start,
                     "неизвестная функция '" + Name + "'" + NearNameHint(Name, FunctionNames()));
            return 0;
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
    [[noreturn, gnu::noinline]] void Unexpected(char C) const {
        if (C == '\0') Fail(P_, "ожидается выражение");
        if (C == ')') Fail(P_, "лишняя ')' или пропущено выражение");
        Fail(P_, "ожидается число, переменная, функция или '('");
    }
    [[gnu::noinline]] std::uint32_t Number() {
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
        N.Exact = Zero || DecimalIsExact(Digits, Exponent + Scale);
        return Add(std::move(N));
    }

    // A view, so the text must outlive the reader.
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
        // 0: nothing done yet; 1: the left or only operand was pushed; 2: the right one too.
        int State;
    };
    std::vector<Item> Stack{{Tree.Root, 0}};
    while (!Stack.empty()) {
        // Top refers into Stack, so its State is set before push_back, which may move the items,
        // and its node is copied before pop_back.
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

// Where no letter stands at Offset, Offset is left unmoved. The result is a view into Line, not a
// copy.
std::string_view ReadName(std::string_view Line, std::size_t& Offset) {
    const std::size_t Start = Offset;
    if (Offset >= Line.size() || !IsLetter(Line[Offset])) return {};
    while (Offset < Line.size() &&
           (IsLetter(Line[Offset]) || IsDigit(Line[Offset]) || Line[Offset] == '_'))
        ++Offset;
    return Line.substr(Start, Offset - Start);
}

ExpressionTree ReadExpression(std::string_view Line, int LineNumber, std::size_t& Offset) {
    // The reader works on its own copy of the offset, so Offset keeps its old value when reading
    // throws.
    Reader R(Line, LineNumber, Offset);
    ExpressionTree Tree = R.Read();
    Offset = R.Offset();
    return Tree;
}

std::vector<NameUse> NamesRead(const ExpressionTree& Tree) {
    std::vector<NameUse> Names;
    // Leaves are visited from left to right, which gives the written order; a name used twice is
    // listed twice.
    PostOrder(Tree, [&](std::uint32_t I) {
        const ExpressionTree::Node& N = Tree.Nodes[I];
        if (N.What == Kind::Name) Names.push_back({N.Name, N.Column});
    });
    return Names;
}

namespace {

// Emits a tree's steps for the accumulator: every operation in the tree's post-order (the
// written order), an operand that is a leaf taken where it stands. Chains of operations down
// the left are walked, not recursed into, so a long sum costs no depth.
class Emitter {
public:
    Emitter(const ExpressionTree& Tree, Program& P, const std::vector<std::string>& Names)
        : Tree_(Tree), P_(P), Names_(Names) {}

    void Emit(std::uint32_t Node) {
        std::vector<std::uint32_t> Spine;
        while (IsBinary(Node) && !(IsLeaf(Left(Node)) && !IsLeaf(Right(Node)))) {
            Spine.push_back(Node);
            Node = Left(Node);
        }
        EmitBottom(Node);
        for (std::size_t I = Spine.size(); I-- > 0;) {
            const ExpressionTree::Node& N = Tree_.Nodes[Spine[I]];
            if (N.What == Kind::Power) {
                P_.Push();
                Emit(N.Right);
                P_.PlaceAt(N.Column);
                P_.PowerOfPopped();
            } else if (IsLeaf(N.Right)) {
                const auto [Where, Index] = OperandOf(N.Right);
                P_.PlaceAt(N.Column);
                P_.Apply(OperationOf(N.What), Where, Index);
            } else {
                P_.Push();
                Emit(N.Right);
                P_.PlaceAt(N.Column);
                P_.ApplyToPopped(OperationOf(N.What));
            }
        }
    }

private:
    const ExpressionTree::Node& At(std::uint32_t I) const { return Tree_.Nodes[I]; }
    std::uint32_t Left(std::uint32_t I) const { return At(I).Left; }
    std::uint32_t Right(std::uint32_t I) const { return At(I).Right; }
    bool IsLeaf(std::uint32_t I) const {
        const Kind K = At(I).What;
        return K == Kind::Number || K == Kind::X || K == Kind::Name;
    }
    bool IsBinary(std::uint32_t I) const {
        const Kind K = At(I).What;
        return K == Kind::Add || K == Kind::Subtract || K == Kind::Multiply || K == Kind::Divide ||
               K == Kind::Power;
    }
    static Arithmetic OperationOf(Kind K) {
        switch (K) {
            case Kind::Subtract:
                return Arithmetic::Subtract;
            case Kind::Multiply:
                return Arithmetic::Multiply;
            case Kind::Divide:
                return Arithmetic::Divide;
            default:
                return Arithmetic::Add;
        }
    }
    std::pair<Operand, std::uint32_t> OperandOf(std::uint32_t I) {
        const ExpressionTree::Node& N = At(I);
        if (N.What == Kind::X) return {Operand::Value, Program::XIndex};
        if (N.What == Kind::Number) return {Operand::Value, P_.AddConstant(N.Value)};
        // The position in Names_ is the state component. Every name of the tree must be in the
        // list, since a miss would give an index one past its end.
        const auto Found = std::find(Names_.begin(), Names_.end(), N.Name);
        return {Operand::State, static_cast<std::uint32_t>(Found - Names_.begin())};
    }

    // A node that does not start with its left operand's steps. Each node's own steps are
    // placed at its column (PlaceAt) once its operands' steps are emitted.
    void EmitBottom(std::uint32_t I) {
        const ExpressionTree::Node& N = At(I);
        if (IsLeaf(I)) {
            const auto [Where, Index] = OperandOf(I);
            P_.Load(Where, Index);
            return;
        }
        switch (N.What) {
            case Kind::Negate:
                Emit(N.Left);
                P_.PlaceAt(N.Column);
                P_.Negate();
                return;
            case Kind::Call:
                Emit(N.Left);
                P_.PlaceAt(N.Column);
                P_.Call(N.Function);
                return;
            case Kind::IntegerPower: {
                // ((a * a) * a) ..., n - 1 products; a^0 is 1 and a^-n is 1 / a^n.
                Emit(N.Left);
                P_.PlaceAt(N.Column);
                const long Count = N.Exponent < 0 ? -N.Exponent : N.Exponent;
                if (Count == 0) {
                    P_.Load(Operand::Value, P_.AddConstant(1));
                } else if (Count > 1) {
                    const std::uint32_t Base = P_.AddTemporary();
                    P_.StoreTemporary(Base);
                    for (long K = 1; K < Count; ++K)
                        P_.Apply(Arithmetic::Multiply, Operand::Temporary, Base);
                }
                if (N.Exponent < 0)
                    P_.Apply(Arithmetic::Divide, Operand::Value, P_.AddConstant(1), true);
                return;
            }
            default: {
                // A binary node whose left operand is a leaf and whose right is not: the right
                // first, then the leaf as the reversed operand (a load is no operation).
                Emit(N.Right);
                P_.PlaceAt(N.Column);
                const auto [Where, Index] = OperandOf(N.Left);
                if (N.What == Kind::Power) {
                    // Rare enough for the plain form: the base onto the stack under it.
                    const std::uint32_t Exponent = P_.AddTemporary();
                    P_.StoreTemporary(Exponent);
                    P_.Load(Where, Index);
                    P_.Push();
                    P_.Load(Operand::Temporary, Exponent);
                    P_.PowerOfPopped();
                } else {
                    P_.Apply(OperationOf(N.What), Where, Index, true);
                }
                return;
            }
        }
    }

    const ExpressionTree& Tree_;
    Program& P_;
    const std::vector<std::string>& Names_;
};

}  // namespace

void Compile(const ExpressionTree& Tree, Program& P, const std::vector<std::string>& Names,
             std::size_t Component) {
    // Steps are appended, so one Program can take a component from each call. SetResult comes
    // last, when the accumulator holds the tree's value.
    Emitter(Tree, P, Names).Emit(Tree.Root);
    P.SetResult(Component);
}

Extended EvaluateConstant(const ExpressionTree& Tree, int LineNumber, Extended X) {
    for (const NameUse& Use : NamesRead(Tree))
        throw ELanguageError(LineNumber, Use.Column,
                             "здесь нужно число, а не переменная '" + Use.Name + "'" +
                                 NearNameHint(Use.Name, {"pi", "e"}));
    Program P(1);
    Compile(Tree, P, {}, 0);
    const Extended NoState = 0;
    Extended Value = 0;
    try {
        P.EvaluateFindingFault(X, &NoState, &Value);
    } catch (const ESystemFault& E) {
        // In words, as a run's faults are, at the operation that made it.
        throw ELanguageError(LineNumber, E.Column() > 0 ? E.Column() : Tree.Column,
                             FaultKindText(E.Kind()));
    }
    return Value;
}

Extended ReadConstantText(std::string_view Text, Extended X) {
    const std::vector<SourceLine> Lines = SplitSourceLines(Text);
    if (Lines.size() != 1) throw ELanguageError(1, 1, "ожидается одна строка");
    const std::string_view Line = Lines[0].Text;
    std::size_t P = 0;
    const ExpressionTree Tree = ReadExpression(Line, 1, P);
    SkipSpaces(Line, P);
    // Reading stops without an error at a character that cannot continue the expression, so the 3
    // of "2 3" and the ')' of "2)" are caught here.
    if (P < Line.size())
        throw ELanguageError(1, ColumnOf(Line, P), "лишние символы после выражения");
    return EvaluateConstant(Tree, 1, X);
}

QUORVANE_EXTENDED_NAMESPACE_END
