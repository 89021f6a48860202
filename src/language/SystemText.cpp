/*
 * Turns the text of a system into compiled programs and settings, and turns settings into the grid
 * of output points. SystemReader takes the lines in order: Statement sorts each by the sign after
 * its first name and stores what it finds, evaluating constants, initial values and settings at
 * once but keeping equations and exact solutions as trees. Finish then checks the parts against
 * each other and compiles the trees, since these may read names defined further down. The
 * functions after the reader fill in defaults, build and check the grid, and give an error about a
 * setting the place where that setting was written.
 */
#include "SystemText.h"

#include <algorithm>
#include <map>

#include "Expression.h"
#include "LanguageError.h"
#include "NameHints.h"
#include "SourceText.h"
#include "Rounding.h"
#include "RunLimits.h"
#include "SystemRun.h"
#include "TextToReal.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// The order is shared with the Setting enumeration and AllSettings: SettingNamed turns a position
// here into a Setting, and SettingText and the Places array index by the Setting's number. A new
// setting has to take the same position in all of them.
constexpr std::array<std::string_view, SettingCount> SettingNames{"to", "every", "eps", "hmin",
                                                                  "method"};

std::optional<Setting> SettingNamed(std::string_view Name) {
    const auto It = std::find(SettingNames.begin(), SettingNames.end(), Name);
    if (It == SettingNames.end()) return std::nullopt;
    return AllSettings[static_cast<std::size_t>(It - SettingNames.begin())];
}

bool IsSettingName(std::string_view Name) {
    return SettingNamed(Name).has_value();
}

struct Place {
    int Line = 0;
    int Column = 0;
};

struct Equation {
    std::string Name;
    Place At;
    ExpressionTree Right;
};

// A named constant once evaluated. Used is set when some expression reads it, and Finish refuses a
// constant still unused. Index is also its position in ConstantOrder_ and in the result's
// ConstantExpressions.
struct ConstantValue {
    Extended Value;
    Place At;
    bool Used;
    std::int32_t Index;  // in the order of definition
};

// An initial condition, with the point and the value already evaluated. X0At is kept apart from At
// so that a disagreement about the starting point is reported at the number in the parentheses,
// not at the variable's name.
struct InitialValue {
    Place At;
    Extended X0;
    Place X0At;
    Extended Value;
    ExpressionTree Expression;
};

// Reads one text and is then spent: the maps fill up as lines are read and are not cleared, and
// Finish moves the result out. A second text needs a new reader.
class SystemReader {
public:
    TypedSystem Read(std::string_view Text) {
        const std::vector<SourceLine> Lines = SplitSourceLines(Text);
        FindConstantLines(Lines);
        for (const SourceLine& L : Lines) Statement(L);
        return Finish();
    }
    // The setting lines alone, an error on one line leaving the others read.
    WrittenSettings ReadSettingLines(std::string_view Text) {
        // Makes Statement pass over lines whose first name is not followed by =. Constant
        // definitions are still read, but what they raise is swallowed line by line below.
        SettingsOnly_ = true;
        std::vector<SourceLine> Lines;
        try {
            Lines = SplitSourceLines(Text);
        } catch (const ELanguageError&) {
            return {};
        }
        FindConstantLines(Lines);
        for (const SourceLine& L : Lines) try {
                Statement(L);
            } catch (const ELanguageError&) {
                // The line's error is ReadSystem's to report; its place, if any, is kept.
            }
        return {System_.Places, System_.Method};
    }

private:
    [[noreturn]] void Fail(int Line, std::string_view Text, std::size_t At,
                           const std::string& Message) {
        throw ELanguageError(Line, ColumnOf(Text, At), Message);
    }
    // On success P is left just past C, so calls can be chained as the parts of a line are read.
    void Expect(const SourceLine& L, std::size_t& P, char C) {
        SkipSpaces(L.Text, P);
        if (P >= L.Text.size() || L.Text[P] != C)
            Fail(L.Number, L.Text, P, std::string("ожидается '") + C + "'");
        ++P;
    }
    void AtEnd(const SourceLine& L, std::size_t P) {
        SkipSpaces(L.Text, P);
        if (P < L.Text.size()) Fail(L.Number, L.Text, P, "лишние символы в конце строки");
    }
    // What a value is for: the named constants may stand in an initial value and in a later
    // constant, not in a setting, whose box in the window is read on its own.
    enum class ValueFor { Initial, Setting, Constant };

    // The line of each constant's first definition ("NAME = ..." with a NAME that is no
    // setting), known before the lines are read in turn, so that a value that reads a constant
    // defined further down can say so.
    void FindConstantLines(const std::vector<SourceLine>& Lines) {
        // emplace keeps the first line when a name is defined twice; the duplicate itself is
        // refused in DefineConstant.
        for (const SourceLine& L : Lines) {
            std::size_t P = 0;
            SkipSpaces(L.Text, P);
            const std::string Name(ReadName(L.Text, P));
            SkipSpaces(L.Text, P);
            if (!Name.empty() && P < L.Text.size() && L.Text[P] == '=' && !IsSettingName(Name))
                ConstantLines_.emplace(Name, L.Number);
        }
    }

    // The constants of Tree (those defined above) as the numbers they are, marked as used;
    // the names that are not constants stay for the caller.
    void PutConstants(ExpressionTree& Tree, int Line, ValueFor For) {
        for (ExpressionTree::Node& N : Tree.Nodes) {
            if (N.What != ExpressionTree::Kind::Name) continue;
            const auto Defined = Constants_.find(N.Name);
            // Asks ConstantLines_, not Constants_, so a setting that reads a constant is refused
            // the same way whether the constant stands above or below it.
            if (For == ValueFor::Setting && ConstantLines_.count(N.Name))
                throw ELanguageError(Line, N.Column,
                                     "'" + N.Name +
                                         "' — постоянная; в параметрах to, every, eps и hmin "
                                         "пишется число (поле окна читается само по себе)");
            if (Defined == Constants_.end()) {
                const auto Below = ConstantLines_.find(N.Name);
                if (Below != ConstantLines_.end() && Below->second == Line)
                    throw ELanguageError(Line, N.Column,
                                         "постоянная '" + N.Name + "' не может читать сама себя");
                if (Below != ConstantLines_.end() && Below->second > Line)
                    throw ELanguageError(Line, N.Column,
                                         "постоянная '" + N.Name + "' задана ниже, в строке " +
                                             std::to_string(Below->second) +
                                             ": значения вычисляются по порядку строк");
                continue;
            }
            PutConstant(N, Defined->second);
        }
    }

    // The name node N as the number of constant K (and which constant it is), K marked as used.
    static void PutConstant(ExpressionTree::Node& N, ConstantValue& K) {
        // Once the node is a Number, the later searches for Name nodes pass it by, which is how
        // Finish can take the names still left to be variables. Named keeps the link to the
        // constant although its name is cleared.
        K.Used = true;
        N.What = ExpressionTree::Kind::Number;
        N.Value = K.Value;
        N.Named = K.Index;
        N.Name.clear();
    }

    // Reads one expression from P and gives its value, leaving P after the expression. What
    // follows is the caller's to check: a closing parenthesis for x0, the end of the line for a
    // setting.
    Extended Constant(const SourceLine& L, std::size_t& P, ValueFor For = ValueFor::Initial) {
        ExpressionTree Tree = ReadExpression(L.Text, L.Number, P);
        PutConstants(Tree, L.Number, For);
        return EvaluateConstant(Tree, L.Number);
    }

    // "NAME = value" with a NAME that is no setting: a named constant, evaluated once here, as
    // written, and standing for exactly that value wherever it is read.
    void DefineConstant(const SourceLine& L, std::size_t Start, std::string_view Name,
                        std::size_t P) {
        const std::string_view T = L.Text;
        const std::string N(Name);
        if (Name == "x") Fail(L.Number, T, Start, "'x' — независимая переменная, а не постоянная");
        if (Name == "pi" || Name == "e")
            Fail(L.Number, T, Start,
                 "'" + N + "' — встроенная постоянная: её нельзя задать заново");
        if (IsFunctionName(Name))
            Fail(L.Number, T, Start, "'" + N + "' — имя функции, а не постоянной");
        if (Constants_.count(N)) Fail(L.Number, T, Start, "постоянная '" + N + "' задана дважды");
        SkipSpaces(T, P);
        ExpressionTree Tree = ReadExpression(T, L.Number, P);
        AtEnd(L, P);
        // Checked on the tree before evaluation, so the message can point at the x itself, as in
        // "a = 2*x".
        for (const ExpressionTree::Node& Node : Tree.Nodes)
            if (Node.What == ExpressionTree::Kind::X)
                throw ELanguageError(L.Number, Node.Column,
                                     "в значении постоянной нет x: оно вычисляется один раз");
        PutConstants(Tree, L.Number, ValueFor::Constant);
        const Extended Value = EvaluateConstant(Tree, L.Number);
        if (!IsFinite(Value))
            Fail(L.Number, T, Start, "значение постоянной '" + N + "' должно быть конечным");
        // Index is the size of ConstantOrder_ before the name is appended, so the first constant
        // gets 0. This assignment and the two appends below must stay together, or Index would no
        // longer match the order of the names and expressions. The constant enters the map only
        // after its own value is known, so it cannot be read while being defined.
        Constants_[N] = {Value,
                         {L.Number, ColumnOf(T, Start)},
                         false,
                         static_cast<std::int32_t>(ConstantOrder_.size())};
        ConstantOrder_.push_back(N);
        System_.ConstantExpressions.push_back(std::move(Tree));
    }
    void CheckName(const SourceLine& L, std::size_t At, std::string_view Name) {
        const std::string N(Name);
        if (Name == "x")
            Fail(L.Number, L.Text, At, "'x' — независимая переменная: у неё нет уравнения");
        if (Name == "pi" || Name == "e")
            Fail(L.Number, L.Text, At, "'" + N + "' — постоянная, а не переменная");
        if (IsFunctionName(Name))
            Fail(L.Number, L.Text, At, "'" + N + "' — имя функции, а не переменной");
        if (IsSettingName(Name))
            Fail(L.Number, L.Text, At, "'" + N + "' — имя параметра, а не переменной");
    }

    void Statement(const SourceLine& L) {
        const std::string_view T = L.Text;
        std::size_t P = 0;
        SkipSpaces(T, P);
        // Blank lines and lines holding just a comment end here, the comment having been cut off
        // already.
        if (P == T.size()) return;
        const std::size_t Start = P;
        RefuseCyrillicLookAlike(T, L.Number, Start);
        const std::string_view Name = ReadName(T, P);
        if (Name.empty())
            Fail(L.Number, T, P,
                 "ожидается уравнение (y' = ...), начальное значение (y(0) = ...) или параметр");
        std::size_t Q = P;
        SkipSpaces(T, Q);
        // A zero character stands for the end of the line, so a lone name falls through to the
        // last message.
        const char Next = Q < T.size() ? T[Q] : '\0';
        if (SettingsOnly_ && Next != '=') return;
        // "exact" is a keyword only when a space and a letter follow it. Otherwise it is an
        // ordinary name: "exact = 3" defines a constant and "exact' = x" is the equation of a
        // variable called exact.
        if (Name == "exact" && Q > P && Q < T.size() && IsAsciiLetter(Next)) {
            ExactLine(L, Q);
            return;
        }
        if (Next == '\'') {
            CheckName(L, Start, Name);
            P = Q + 1;
            Expect(L, P, '=');
            Equation E{std::string(Name), {L.Number, ColumnOf(T, Start)}, {}};
            if (std::any_of(Equations_.begin(), Equations_.end(),
                            [&](const Equation& Other) { return Other.Name == Name; }))
                Fail(L.Number, T, Start, "уравнение для '" + E.Name + "' задано дважды");
            if (Equations_.size() == MaxEquations)
                Fail(L.Number, T, Start, "уравнений больше " + std::to_string(MaxEquations));
            // The tree is stored with its names unresolved. An equation may read variables and
            // constants from lines further down, so names are looked up in Finish.
            E.Right = ReadExpression(T, L.Number, P);
            AtEnd(L, P);
            Equations_.push_back(std::move(E));
        } else if (Next == '(') {
            CheckName(L, Start, Name);
            P = Q + 1;
            SkipSpaces(T, P);
            const Place X0At{L.Number, ColumnOf(T, P)};
            // Both x0 and the value are evaluated here, in line order, so they can use just the
            // constants defined above. The value's tree is kept beside its number for the result.
            const Extended X0 = Constant(L, P);
            Expect(L, P, ')');
            Expect(L, P, '=');
            ExpressionTree Expression = ReadExpression(L.Text, L.Number, P);
            PutConstants(Expression, L.Number, ValueFor::Initial);
            const Extended Value = EvaluateConstant(Expression, L.Number);
            AtEnd(L, P);
            const std::string N(Name);
            if (Initial_.count(N))
                Fail(L.Number, T, Start, "начальное значение для '" + N + "' задано дважды");
            if (!IsFinite(X0) || !IsFinite(Value))
                Fail(L.Number, T, Start, "начальное значение должно быть конечным числом");
            Initial_[N] = {{L.Number, ColumnOf(T, Start)}, X0, X0At, Value, Expression};
        } else if (Next == '=') {
            P = Q + 1;
            Setting(L, Start, Name, P);
        } else {
            Fail(L.Number, T, Q,
                 "после имени ожидается ' (уравнение), ( (начальное значение) или = (параметр)");
        }
    }

    static bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

    // "exact y = EXPR": the exact solution of y, in x, the constants and the functions, read
    // with the equations' rules once the whole text is known (Finish).
    void ExactLine(const SourceLine& L, std::size_t P) {
        const std::string_view T = L.Text;
        const std::size_t Start = P;
        RefuseCyrillicLookAlike(T, L.Number, Start);
        const std::string Name(ReadName(T, P));
        Expect(L, P, '=');
        // Parsed at once, so syntax errors come in line order, but whether the variable exists and
        // what the names mean is settled in ReadExactSolutions.
        ExactSolution E{Name, {L.Number, ColumnOf(T, Start)}, ReadExpression(T, L.Number, P)};
        AtEnd(L, P);
        if (Exact_.count(Name))
            Fail(L.Number, T, Start, "точное решение для '" + Name + "' задано дважды");
        Exact_.emplace(Name, std::move(E));
    }

    void Setting(const SourceLine& L, std::size_t Start, std::string_view Name, std::size_t P) {
        const std::string_view T = L.Text;
        const std::string N(Name);
        // Any other name before = is taken as a constant. A misspelt setting therefore passes here
        // and is caught in Finish as a constant that nothing uses.
        if (!IsSettingName(Name)) {
            DefineConstant(L, Start, Name, P);
            return;
        }
        if (Seen_.count(N)) Fail(L.Number, T, Start, "параметр '" + N + "' задан дважды");
        Seen_[N] = {L.Number, ColumnOf(T, Start)};
        // The value's place: the rest of the line, its spaces cut off (the comment is already).
        SkipSpaces(T, P);
        std::size_t End = T.size();
        while (End > P && (T[End - 1] == ' ' || T[End - 1] == '\t')) --End;
        // Stored before the value is read, so a value that fails still has a place when just the
        // settings are wanted. The column counts characters of the line, while the last two
        // numbers are bytes of the whole text as typed, end excluded. For a first line "to = 10  #
        // end" they are column 6 and bytes 5 to 7.
        System_.Places[static_cast<std::size_t>(*SettingNamed(Name))] = {
            L.Number, ColumnOf(T, P), L.Offset + L.TypedOffset(P), L.Offset + L.TypedOffset(End)};
        if (Name == "method") {
            // The scheme's name is compared with the whole rest of the line, since it is not an
            // expression. Extra words after it therefore give an unknown scheme, not the message
            // about trailing characters.
            const std::string_view Value = T.substr(P, End - P);
            const std::optional<Scheme> S = SchemeNamed(Value);
            if (!S)
                Fail(
                    L.Number, T, P,
                    "неизвестная схема '" + std::string(Value) + "' (есть from-half и from-start)");
            System_.Method = S;
            return;
        }
        const Extended V = Constant(L, P, ValueFor::Setting);
        AtEnd(L, P);
        if (!IsFinite(V)) Fail(L.Number, T, Start, "значение '" + N + "' должно быть конечным");
        if (Name == "to") System_.To = V;
        if (Name == "every") System_.Every = V;
        if (Name == "eps") System_.Eps = V;
        if (Name == "hmin") System_.HMin = V;
    }

    // Checks what can be known only after the last line, then compiles. The order matters: Names
    // must be full before variables are looked up, and constants must be put into both the
    // equations and the exact solutions before unused ones are refused.
    TypedSystem Finish() {
        if (Equations_.empty())
            throw ELanguageError(0, 0, "в тексте нет ни одного уравнения (вида y' = ...)");
        for (const Equation& E : Equations_) System_.Names.push_back(E.Name);
        std::vector<std::pair<std::string, Place>> Unmatched;
        for (const auto& [Name, Value] : Initial_)
            if (std::find(System_.Names.begin(), System_.Names.end(), Name) == System_.Names.end())
                Unmatched.push_back({Name, Value.At});
        if (!Unmatched.empty()) {
            // The map goes by name, not by line, so the earliest line is searched for to report
            // the first such error in the text.
            const auto First = std::min_element(
                Unmatched.begin(), Unmatched.end(),
                [](const auto& A, const auto& B) { return A.second.Line < B.second.Line; });
            throw ELanguageError(First->second.Line, First->second.Column,
                                 "нет уравнения для '" + First->first + "'");
        }
        const InitialValue* First = nullptr;
        for (const Equation& E : Equations_) {
            const auto Found = Initial_.find(E.Name);
            if (Found == Initial_.end())
                throw ELanguageError(E.At.Line, E.At.Column,
                                     "нет начального значения для '" + E.Name + "'");
            const InitialValue& V = Found->second;
            // The first equation's x0 is the reference, and the others must equal it exactly, with
            // no tolerance. Going through Equations_ also puts the initial values in the order of
            // Names, whatever the order of their lines. There is at least one equation, so First
            // is set after the loop.
            if (!First) {
                First = &V;
            } else if (!(V.X0 == First->X0)) {
                throw ELanguageError(V.X0At.Line, V.X0At.Column,
                                     "начальные значения заданы в разных точках");
            }
            System_.Initial.push_back(V.Value);
            System_.InitialExpressions.push_back(V.Expression);
        }
        System_.X0 = First->X0;

        // A text may have both "y = 2" and "y' = ...", in either order, so the clash is looked for
        // once all equations are known. It has to come before the substitution below, which would
        // otherwise turn the variable y into the number 2.
        for (const std::string& Name : ConstantOrder_)
            if (std::find(System_.Names.begin(), System_.Names.end(), Name) !=
                System_.Names.end()) {
                const Place& At = Constants_.at(Name).At;
                throw ELanguageError(At.Line, At.Column,
                                     "'" + Name +
                                         "' — переменная (у неё есть уравнение), а не "
                                         "постоянная");
            }

        Program P(Equations_.size());
        for (std::size_t C = 0; C < Equations_.size(); ++C) {
            Equation& E = Equations_[C];
            // Every constant, wherever in the text, as the number it is.
            for (ExpressionTree::Node& N : E.Right.Nodes) {
                if (N.What != ExpressionTree::Kind::Name) continue;
                const auto Defined = Constants_.find(N.Name);
                if (Defined == Constants_.end()) continue;
                PutConstant(N, Defined->second);
            }
            for (const NameUse& Use : NamesRead(E.Right))
                if (std::find(System_.Names.begin(), System_.Names.end(), Use.Name) ==
                    System_.Names.end())
                    throw ELanguageError(E.At.Line, Use.Column,
                                         "неизвестная переменная '" + Use.Name + "'" +
                                             NearNameHint(Use.Name, KnownNames()));
            // C is both the equation's position and the result it writes, so f_C belongs to
            // Names[C].
            Compile(E.Right, P, System_.Names, C);
            System_.EquationPlaces.emplace_back(E.At.Line, E.Right.Column);
            System_.RightExpressions.push_back(E.Right);
        }
        // Has to run before the search for unused constants: a constant read just by an exact
        // solution counts as used.
        ReadExactSolutions();
        for (const std::string& Name : ConstantOrder_) {
            const ConstantValue& K = Constants_.at(Name);
            if (K.Used) continue;
            // A setting's name with a slip in it reads as a constant no one uses.
            const std::optional<std::string> Near =
                NearName(Name, {SettingNames.begin(), SettingNames.end()});
            throw ELanguageError(K.At.Line, K.At.Column,
                                 "постоянная '" + Name + "' нигде не используется" +
                                     (Near ? " — может быть, это параметр " + *Near + "?" : ""));
        }
        System_.RightSides = std::move(P);
        return std::move(System_);
    }

    // The exact lines, each a variable's, compiled in the variables' order into one program of
    // x alone: every operation rounded once, as in the right-hand sides.
    void ReadExactSolutions() {
        for (const auto& [Name, E] : Exact_)
            if (std::find(System_.Names.begin(), System_.Names.end(), Name) == System_.Names.end())
                throw ELanguageError(
                    E.At.Line, E.At.Column,
                    "точное решение для '" + Name + "', но нет уравнения для '" + Name + "'");
        std::vector<ExactSolution*> InOrder;
        for (std::size_t C = 0; C < System_.Names.size(); ++C)
            if (const auto Found = Exact_.find(System_.Names[C]); Found != Exact_.end()) {
                InOrder.push_back(&Found->second);
                System_.ExactOf.push_back(C);
            }
        if (InOrder.empty()) return;
        Program P(InOrder.size());
        for (std::size_t I = 0; I < InOrder.size(); ++I) {
            ExpressionTree& Tree = InOrder[I]->Right;
            for (ExpressionTree::Node& N : Tree.Nodes) {
                if (N.What != ExpressionTree::Kind::Name) continue;
                const auto Defined = Constants_.find(N.Name);
                if (Defined == Constants_.end()) continue;
                PutConstant(N, Defined->second);
            }
            // Constants are already numbers, so a name still here is an error, and the body throws
            // on the first one. A variable gets its own message because the name is known but not
            // allowed in an exact solution.
            for (const NameUse& Use : NamesRead(Tree)) {
                const int Line = InOrder[I]->At.Line;
                if (std::find(System_.Names.begin(), System_.Names.end(), Use.Name) !=
                    System_.Names.end())
                    throw ELanguageError(Line, Use.Column,
                                         "точное решение читает только x, постоянные и функции, "
                                         "а '" +
                                             Use.Name + "' — переменная");
                std::vector<std::string> Known = KnownNames();
                // KnownNames begins with the variables, which must not be suggested here. With
                // variables y, z and constant a, the list y, z, a, x, pi, e is cut to a, x, pi, e.
                Known.erase(Known.begin(),
                            Known.begin() + static_cast<std::ptrdiff_t>(System_.Names.size()));
                throw ELanguageError(
                    Line, Use.Column,
                    "неизвестное имя '" + Use.Name + "'" + NearNameHint(Use.Name, Known));
            }
            // No state names are passed, so the program depends on x alone.
            Compile(Tree, P, {}, I);
        }
        System_.Exact = std::move(P);
    }

    // The names an expression of an equation may read, for a hint at one nearly right.
    std::vector<std::string> KnownNames() const {
        std::vector<std::string> Known = System_.Names;
        Known.insert(Known.end(), ConstantOrder_.begin(), ConstantOrder_.end());
        for (const char* Other : {"x", "pi", "e"}) Known.emplace_back(Other);
        return Known;
    }

    struct ExactSolution {
        std::string Name;
        Place At;  // of the variable's name
        ExpressionTree Right;
    };

    std::vector<Equation> Equations_;
    std::map<std::string, ExactSolution> Exact_;
    std::map<std::string, InitialValue> Initial_;
    std::map<std::string, ConstantValue> Constants_;
    std::vector<std::string> ConstantOrder_;    // as defined
    std::map<std::string, int> ConstantLines_;  // the line of each first definition
    std::map<std::string, Place> Seen_;
    TypedSystem System_;
    bool SettingsOnly_ = false;
};

}  // namespace

TypedSystem ReadSystem(std::string_view Text) {
    return SystemReader().Read(Text);
}

WrittenSettings ReadSettings(std::string_view Text) {
    return SystemReader().ReadSettingLines(Text);
}

// Empty for a setting that is not written, and also when its place runs past the end of Text. Text
// should be the one the places were read from, since they are byte offsets into it.
std::string_view WrittenSettings::ValueOf(std::string_view Text, Setting S) const {
    const SettingPlace& P = Places[static_cast<std::size_t>(S)];
    if (!P.Written() || P.End > Text.size()) return {};
    return Text.substr(P.Begin, P.End - P.Begin);
}

const char* SettingText(Setting S) {
    // The views are made from string literals, so data() is zero-terminated.
    return SettingNames[static_cast<std::size_t>(S)].data();
}

const char* SchemeName(Scheme S) {
    return S == Scheme::FromHalf ? "from-half" : "from-start";
}

std::optional<Scheme> SchemeNamed(std::string_view Name) {
    if (Name == "from-half") return Scheme::FromHalf;
    if (Name == "from-start") return Scheme::FromStart;
    return std::nullopt;
}

// Fills in what the text left out. The default end is relative to the start: x0 = 2 with neither
// to nor every written gives a run to 12 in steps of 1. An end that is written is taken as it is,
// not as a length.
RunSettings SettingsOf(const TypedSystem& System) {
    RunSettings S;
    S.X0 = System.X0;
    S.Every = System.Every.value_or(Extended(1));
    S.To = System.To ? *System.To : Extended(10) + System.X0;
    S.Eps = System.Eps.value_or(ReadConstantText(SystemDefaults::EpsText));
    S.HMin = System.HMin.value_or(ReadConstantText(SystemDefaults::HMinText));
    S.Method = System.Method.value_or(Scheme::FromHalf);
    return S;
}

// Builds the grid, so it raises ELanguageError, without a place, when the settings do not give
// one.
SolveSettings SolveSettingsOf(const RunSettings& S) {
    return {S.X0, OutputPoints(S), S.Eps, S.HMin, S.Method};
}

namespace {

// The grid of output points; About is the setting an error is about.
std::vector<Extended> Grid(const RunSettings& S, Setting& About) {
    // About is set ahead of each check because the caller reads it after an exception. The
    // comparison is written in the negative so that a NaN is refused as well.
    About = Setting::Every;
    if (!(S.Every > 0)) throw ELanguageError(0, 0, "шаг вывода every должен быть больше нуля");
    About = Setting::To;
    if (S.To == S.X0)
        throw ELanguageError(0, 0, "конец отрезка to совпадает с начальной точкой x0");
    // Below x0 the run goes backwards, the points x0 - every, x0 - 2 every, ..., to.
    const bool Backwards = S.To < S.X0;
    // K = |to - x0| / every, a whole number up to the rounding of the decimals typed.
    About = Setting::Every;
    const Extended Length = Backwards ? S.X0 - S.To : S.To - S.X0;
    const Extended Ratio = Length / S.Every;
    // Comes before the conversion to an integer, so that a huge, infinite or NaN ratio does not
    // reach it. The half leaves room for a ratio that rounding put slightly above the limit.
    if (!(Ratio < Extended(MaxOutputPoints) + Extended(0.5L)))
        throw ELanguageError(
            0, 0, "точек вывода больше " + std::to_string(MaxOutputPoints) + ": увеличьте every");
    const long K = static_cast<long>(RoundToInt64(Ratio));
    const Extended Whole = Extended(K);
    // Measures how far K whole steps miss the end. For a length of 1 and every = 0.3 the ratio is
    // about 3.33, K is 3 and Off about 0.1, so the grid is refused; with every = 0.1, K is 10 and
    // Off is no more than rounding.
    const Extended Off = Abs(Whole * S.Every - Length);
    // 2^-50 of the length: far above the rounding of a few decimals, far below any real gap.
    const Extended Slack = Length / Extended(1125899906842624.0L);
    if (K == 0 || Off > Slack)
        throw ELanguageError(0, 0,
                             std::string("длина отрезка ") + (Backwards ? "x0 - to" : "to - x0") +
                                 " должна быть целым кратным шага вывода every");
    // Each point is computed from x0 by its own multiplication, not from the point before, so
    // rounding errors do not pile up along the grid. The start is not among the points, and the
    // last one is K steps from x0, which may differ from to in its last bits.
    std::vector<Extended> Points;
    Points.reserve(static_cast<std::size_t>(K));
    // Backwards x0 - k every: the negation of the forward grid of -x0, bit for bit.
    for (long I = 1; I <= K; ++I)
        Points.push_back(Backwards ? S.X0 - Extended(I) * S.Every : Extended(I) * S.Every + S.X0);
    return Points;
}

}  // namespace

std::vector<Extended> OutputPoints(const RunSettings& S) {
    // Grid needs somewhere to note the setting, but without places the note has no use and the
    // error goes out as raised.
    Setting About;
    return Grid(S, About);
}

void RefuseEndlessSettings(const RunSettings& S, const std::vector<Extended>& Points,
                           const SettingPlaces& Places) {
    if (Points.empty()) return;
    // The pair is the setting to blame and the one to fall back on. If eps is the cause but was
    // left to its default while hmin was written, the error is placed at hmin.
    Setting About = Setting::Every, Else = Setting::To;
    switch (WhyEndless(S.Eps, S.HMin, S.X0, Points.back())) {
        case EndlessReason::NoAcceptanceAtAll:
            About = Setting::Eps;
            Else = Setting::HMin;
            break;
        case EndlessReason::StepDoesNotMoveX:
            About = Setting::HMin;
            Else = Setting::Eps;
            break;
        case EndlessReason::None:
            break;
    }
    try {
        // The check that raises; WhyEndless above just chooses the place. When neither setting was
        // written there is nothing in the text to point at, and the original exception goes on
        // unchanged.
        RefuseEndlessSystemRun({S.X0, Points, S.Eps, S.HMin, S.Method});
    } catch (const ENeverEnds& E) {
        SettingPlace At = Places[static_cast<std::size_t>(About)];
        if (!At.Written()) At = Places[static_cast<std::size_t>(Else)];
        if (!At.Written()) throw;
        throw ELanguageError(At.Line, At.Column, E.Message());
    }
}

std::vector<Extended> OutputPoints(const RunSettings& S, const SettingPlaces& Places) {
    Setting About = Setting::Every;
    try {
        // Grid raises its errors with line and column 0. They are raised again with the same words
        // at the place of the setting About names, or unchanged when neither that setting nor to
        // is in the text.
        return Grid(S, About);
    } catch (const ELanguageError& E) {
        SettingPlace At = Places[static_cast<std::size_t>(About)];
        // A grid that does not fit is every's and to's together: every's place, else to's.
        if (!At.Written()) At = Places[static_cast<std::size_t>(Setting::To)];
        if (!At.Written()) throw;
        throw ELanguageError(At.Line, At.Column, E.Text());
    }
}

QUORVANE_EXTENDED_NAMESPACE_END
