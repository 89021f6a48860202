#include "SystemText.h"

#include <algorithm>
#include <map>

#include "Expression.h"
#include "LanguageError.h"
#include "SourceText.h"
#include "Rounding.h"
#include "TextToReal.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

constexpr std::string_view SettingNames[] = {"to", "every", "eps", "hmin", "method"};

bool IsSettingName(std::string_view Name) {
    return std::find(std::begin(SettingNames), std::end(SettingNames), Name) !=
           std::end(SettingNames);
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

struct InitialValue {
    Place At;
    Extended X0;
    Place X0At;
    Extended Value;
};

class SystemReader {
public:
    TypedSystem Read(std::string_view Text) {
        for (const SourceLine& L : SplitSourceLines(Text)) Statement(L);
        return Finish();
    }

private:
    [[noreturn]] void Fail(int Line, std::string_view Text, std::size_t At,
                           const std::string& Message) {
        throw ELanguageError(Line, ColumnOf(Text, At), Message);
    }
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
    Extended Constant(const SourceLine& L, std::size_t& P) {
        const ExpressionTree Tree = ReadExpression(L.Text, L.Number, P);
        return EvaluateConstant(Tree, L.Number);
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
        if (P == T.size()) return;
        const std::size_t Start = P;
        const std::string_view Name = ReadName(T, P);
        if (Name.empty())
            Fail(L.Number, T, P,
                 "ожидается уравнение (y' = ...), начальное значение (y(0) = ...) или параметр");
        std::size_t Q = P;
        SkipSpaces(T, Q);
        const char Next = Q < T.size() ? T[Q] : '\0';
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
            E.Right = ReadExpression(T, L.Number, P);
            AtEnd(L, P);
            Equations_.push_back(std::move(E));
        } else if (Next == '(') {
            CheckName(L, Start, Name);
            P = Q + 1;
            SkipSpaces(T, P);
            const Place X0At{L.Number, ColumnOf(T, P)};
            const Extended X0 = Constant(L, P);
            Expect(L, P, ')');
            Expect(L, P, '=');
            const Extended Value = Constant(L, P);
            AtEnd(L, P);
            const std::string N(Name);
            if (Initial_.count(N))
                Fail(L.Number, T, Start, "начальное значение для '" + N + "' задано дважды");
            if (!IsFinite(X0) || !IsFinite(Value))
                Fail(L.Number, T, Start, "начальное значение должно быть конечным числом");
            Initial_[N] = {{L.Number, ColumnOf(T, Start)}, X0, X0At, Value};
        } else if (Next == '=') {
            P = Q + 1;
            Setting(L, Start, Name, P);
        } else {
            Fail(L.Number, T, Q,
                 "после имени ожидается ' (уравнение), ( (начальное значение) или = (параметр)");
        }
    }

    void Setting(const SourceLine& L, std::size_t Start, std::string_view Name, std::size_t P) {
        const std::string_view T = L.Text;
        const std::string N(Name);
        if (!IsSettingName(Name))
            Fail(L.Number, T, Start,
                 "неизвестный параметр '" + N + "' (есть to, every, eps, hmin, method)");
        if (Seen_.count(N)) Fail(L.Number, T, Start, "параметр '" + N + "' задан дважды");
        Seen_[N] = {L.Number, ColumnOf(T, Start)};
        if (Name == "method") {
            SkipSpaces(T, P);
            std::size_t End = T.size();
            while (End > P && (T[End - 1] == ' ' || T[End - 1] == '\t')) --End;
            const std::string_view Value = T.substr(P, End - P);
            const std::optional<Scheme> S = SchemeNamed(Value);
            if (!S)
                Fail(
                    L.Number, T, P,
                    "неизвестная схема '" + std::string(Value) + "' (есть from-half и from-start)");
            System_.Method = S;
            return;
        }
        const Extended V = Constant(L, P);
        AtEnd(L, P);
        if (!IsFinite(V)) Fail(L.Number, T, Start, "значение '" + N + "' должно быть конечным");
        if (Name == "to") System_.To = V;
        if (Name == "every") System_.Every = V;
        if (Name == "eps") System_.Eps = V;
        if (Name == "hmin") System_.HMin = V;
    }

    TypedSystem Finish() {
        if (Equations_.empty())
            throw ELanguageError(0, 0, "в тексте нет ни одного уравнения (вида y' = ...)");
        for (const Equation& E : Equations_) System_.Names.push_back(E.Name);
        std::vector<std::pair<std::string, Place>> Unmatched;
        for (const auto& [Name, Value] : Initial_)
            if (std::find(System_.Names.begin(), System_.Names.end(), Name) == System_.Names.end())
                Unmatched.push_back({Name, Value.At});
        if (!Unmatched.empty()) {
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
            if (!First) {
                First = &V;
            } else if (!(V.X0 == First->X0)) {
                throw ELanguageError(V.X0At.Line, V.X0At.Column,
                                     "начальные значения заданы в разных точках");
            }
            System_.Initial.push_back(V.Value);
        }
        System_.X0 = First->X0;

        Program P(Equations_.size());
        for (std::size_t C = 0; C < Equations_.size(); ++C) {
            const Equation& E = Equations_[C];
            for (const NameUse& Use : NamesRead(E.Right))
                if (std::find(System_.Names.begin(), System_.Names.end(), Use.Name) ==
                    System_.Names.end())
                    throw ELanguageError(E.At.Line, Use.Column,
                                         "неизвестная переменная '" + Use.Name + "'");
            Compile(E.Right, P, System_.Names, C);
            System_.EquationPlaces.emplace_back(E.At.Line, E.Right.Column);
        }
        System_.RightSides = std::move(P);
        return std::move(System_);
    }

    std::vector<Equation> Equations_;
    std::map<std::string, InitialValue> Initial_;
    std::map<std::string, Place> Seen_;
    TypedSystem System_;
};

}  // namespace

TypedSystem ReadSystem(std::string_view Text) {
    return SystemReader().Read(Text);
}

const char* SchemeName(Scheme S) {
    return S == Scheme::FromHalf ? "from-half" : "from-start";
}

std::optional<Scheme> SchemeNamed(std::string_view Name) {
    if (Name == "from-half") return Scheme::FromHalf;
    if (Name == "from-start") return Scheme::FromStart;
    return std::nullopt;
}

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

SolveSettings SolveSettingsOf(const RunSettings& S) {
    return {S.X0, OutputPoints(S), S.Eps, S.HMin, S.Method};
}

std::vector<Extended> OutputPoints(const RunSettings& S) {
    if (!(S.Every > 0)) throw ELanguageError(0, 0, "шаг вывода every должен быть больше нуля");
    if (!(S.To > S.X0))
        throw ELanguageError(0, 0, "конец отрезка to должен быть больше начальной точки x0");
    // K = (to - x0) / every, a whole number up to the rounding of the decimals typed.
    const Extended Length = S.To - S.X0;
    const Extended Ratio = Length / S.Every;
    if (!(Ratio < Extended(MaxOutputPoints) + Extended(0.5L)))
        throw ELanguageError(
            0, 0, "точек вывода больше " + std::to_string(MaxOutputPoints) + ": увеличьте every");
    const long K = static_cast<long>(RoundToInt64(Ratio));
    const Extended Whole = Extended(K);
    const Extended Off = Abs(Whole * S.Every - Length);
    // 2^-50 of the length: far above the rounding of a few decimals, far below any real gap.
    const Extended Slack = Length / Extended(1125899906842624.0L);
    if (K == 0 || Off > Slack)
        throw ELanguageError(0, 0,
                             "длина отрезка to - x0 должна быть целым кратным шага вывода every");
    std::vector<Extended> Points;
    Points.reserve(static_cast<std::size_t>(K));
    for (long I = 1; I <= K; ++I) Points.push_back(Extended(I) * S.Every + S.X0);
    return Points;
}

QUORVANE_EXTENDED_NAMESPACE_END
