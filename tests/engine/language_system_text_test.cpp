// The system language: what a text gives (names, initial values, settings, the operations in
// written order) and every kind of error with its place.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "Elementary.h"
#include "Expression.h"
#include "LanguageError.h"
#include "Program.h"
#include "SystemText.h"
#include "TextToReal.h"
#include "Unit2.h"

namespace {

// The order of the equations fixes the index of each variable: y is 0, z is 1 and w is 2 in Names,
// Initial and the arrays given to Evaluate.
const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\n"
    "z' = (w - 0.5)*z + y\n"
    "w' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\n"
    "z(0) = 0.1442\n"
    "w(0) = 0.5591\n";

// An extended value fills ten bytes; the rest of its storage is padding with no defined content,
// so sizeof would compare noise. This is stricter than ==: 0 and -0 differ, and a result that is
// off in the last bit fails.
bool SameBits(Extended A, Extended B) {
    return std::memcmp(&A, &B, 10) == 0;
}

// The text's right sides are run beside the hand-written DerivY, DerivZ and DerivW on the same
// states. Only equal bits pass, so the order of operations and each rounding must agree, not just
// the value to some tolerance.
TEST(SystemText, BuiltInSystemGivesTheFixedRightHandSidesBitForBit) {
    const TypedSystem S = ReadSystem(BuiltIn);
    // The indexing below relies on three variables in this order, so a mismatch ends the test.
    ASSERT_EQ(S.Names, (std::vector<std::string>{"y", "z", "w"}));
    EXPECT_TRUE(SameBits(S.Initial[0], InitialState.Y));
    EXPECT_TRUE(SameBits(S.Initial[1], InitialState.Z));
    EXPECT_TRUE(SameBits(S.Initial[2], InitialState.W));
    EXPECT_FALSE(S.RightSides.ReadsX());
    // States where a reordered or fused evaluation would round differently.
    const Extended States[][3] = {{0.2676L, 0.1442L, 0.5591L},
                                  {1e-3L, -7.25L, 3.0000000000000000001L},
                                  {123456.789L, 1e-300L, -0.4999999999999L}};
    for (const auto& St : States) {
        Extended Out[3];
        // The x given here has no effect, since ReadsX has just been found false.
        S.RightSides.Evaluate(0, St, Out);
        EXPECT_TRUE(SameBits(Out[0], DerivY(0, St[0], St[1], St[2])));
        EXPECT_TRUE(SameBits(Out[1], DerivZ(0, St[0], St[1], St[2])));
        EXPECT_TRUE(SameBits(Out[2], DerivW(0, St[0], St[1], St[2])));
    }
}

// One text mixes the forms the reader accepts: a comment on its own line and after an equation,
// leading blanks, a CR LF line end, and both decimal separators. The comma in q(1,5) belongs to
// the number 1.5; it does not separate two arguments.
TEST(SystemText, SettingsCommentsSeparatorsAndDefaults) {
    const TypedSystem S = ReadSystem(
        "# a comment line\n"
        "  q' = -q   # decay\r\n"
        "q(1,5) = 2,5E0\n"
        "to = 3.5\n"
        "every = 0,5\n"
        "eps = 1e-8\n"
        "method = from-start\n");
    EXPECT_EQ(S.Names, std::vector<std::string>{"q"});
    EXPECT_TRUE(SameBits(S.X0, 1.5L));
    EXPECT_TRUE(SameBits(S.Initial[0], 2.5L));
    const RunSettings R = SettingsOf(S);
    EXPECT_TRUE(SameBits(R.To, 3.5L));
    // The expected value goes through DecimalToReal so that it is rounded from decimal as the
    // number in the text must be.
    EXPECT_TRUE(SameBits(R.Eps, DecimalToReal(false, "1", -8)));
    EXPECT_TRUE(SameBits(R.HMin, DecimalToReal(false, "1", -6)));  // the default
    EXPECT_EQ(R.Method, Scheme::FromStart);
    // The starting point is not an output point: from 1.5 to 3.5 by 0.5 the points are 2, 2.5, 3
    // and 3.5, hence four.
    const std::vector<Extended> Points = OutputPoints(R);
    ASSERT_EQ(Points.size(), 4u);
    EXPECT_TRUE(SameBits(Points[3], 3.5L));

    // With no settings the end is x0 + 10, here -2 + 10 = 8, and a step of 1 gives ten points.
    const RunSettings D = SettingsOf(ReadSystem("a' = 1\na(-2) = 0\n"));
    EXPECT_TRUE(SameBits(D.To, 8.0L));
    EXPECT_EQ(D.Method, Scheme::FromHalf);
    EXPECT_EQ(OutputPoints(D).size(), 10u);
}

TEST(SystemText, OperationsFollowTheWrittenOrder) {
    // Each case: an expression in y and the same operations written in C++ on the extended real.
    const TypedSystem S = ReadSystem(
        "y' = 1 - y + 3*y^3 - y^-2 + y^0 - -y\n"
        "z' = 1e20 + y - 1e20 + y/3/7*2\n"
        "y(0) = 0.1\n"
        "z(0) = 0\n");
    const Extended y = 0.3L, State[2] = {y, 0};
    Extended Out[2];
    S.RightSides.Evaluate(0, State, Out);
    // A whole power is repeated multiplication from the left, and y^-2 is one division by y * y.
    // Another grouping could round differently and fail the comparison of bits.
    const Extended Pow3 = (y * y) * y;
    const Extended Expected0 = (((1 - y) + 3 * Pow3) - 1 / (y * y)) + 1 - (-y);
    EXPECT_TRUE(SameBits(Out[0], Expected0));
    // Left to right: y is lost in 1e20 + y, as the unit loses it; no reassociation gets it back.
    const Extended Big = 1e20L;
    // Near 1e20 neighbouring extended values are 8 apart, so adding 0.3 changes nothing and the
    // bracket comes to exactly 0. The next check states that result: only the quotient term is
    // left.
    EXPECT_TRUE(SameBits(Out[1], ((Big + y) - Big) + ((y / 3) / 7) * 2));
    EXPECT_TRUE(SameBits(Out[1], ((y / 3) / 7) * 2));
}

// A text typed with the signs of a book or a typographic layout: the minus sign, the en dash,
// the multiplication sign and the middle dot read as - - * *, into the same program, bit for
// bit, as the ASCII text; the places after them still count characters.
TEST(SystemText, TypographicOperatorsReadAsTheirAsciiOnes) {
    const TypedSystem Typed = ReadSystem(
        "y' = −y × z – x·y^−2\n"
        "z' = y\ny(0) = 1e−3\nz(0) = –0.5\n");
    const TypedSystem Ascii =
        ReadSystem("y' = -y * z - x*y^-2\nz' = y\ny(0) = 1e-3\nz(0) = -0.5\n");
    EXPECT_TRUE(SameBits(Typed.Initial[0], Ascii.Initial[0]));
    EXPECT_TRUE(SameBits(Typed.Initial[1], Ascii.Initial[1]));
    const Extended State[2] = {0.3L, -1.7L};
    Extended A[2], B[2];
    Typed.RightSides.Evaluate(2.5L, State, A);
    Ascii.RightSides.Evaluate(2.5L, State, B);
    EXPECT_TRUE(SameBits(A[0], B[0]));
    EXPECT_TRUE(SameBits(ReadConstantText("2×3 − 1"), 5));
    try {
        ReadSystem("y' = y − × 2\ny(0) = 1\n");
        ADD_FAILURE() << "no error";
    } catch (const ELanguageError& E) {
        EXPECT_EQ(E.Column(), 10);  // the ×, the tenth character
    }
}

// A named constant is evaluated once, as written, and stands for exactly that value: in an
// equation the program is the one with its number written there, bit for bit; initial values
// and later constants read it; an equation may read one defined below it.
TEST(SystemText, NamedConstantsStandForTheirValues) {
    const TypedSystem S = ReadSystem(
        "y' = -omega^2*z + third\n"
        "z' = y\n"
        "omega = 1.1\n"
        "third = 1/3\n"
        "start = omega*third - 1\n"
        "y(0) = start\n"
        "z(0) = 2*third\n");
    const Extended Third = Extended(1) / Extended(3);
    const Extended Omega = ReadConstantText("1.1");
    EXPECT_TRUE(SameBits(S.Initial[0], Omega * Third - 1));
    EXPECT_TRUE(SameBits(S.Initial[1], 2 * Third));
    // The same operations with the numbers written in: 1/3 is its rounded value, not a
    // division at every evaluation.
    const TypedSystem Written =
        ReadSystem("y' = -1.1^2*z + 0.333333333333333333342\nz' = y\ny(0) = 0\nz(0) = 0\n");
    ASSERT_TRUE(SameBits(ReadConstantText("0.333333333333333333342"), Third));
    const Extended States[][2] = {{0.25L, -3.5L}, {1e-300L, 7.0L}};
    for (const auto& St : States) {
        Extended A[2], B[2];
        S.RightSides.Evaluate(0, St, A);
        Written.RightSides.Evaluate(0, St, B);
        EXPECT_TRUE(SameBits(A[0], B[0]));
    }
    EXPECT_EQ(S.Names, (std::vector<std::string>{"y", "z"}));
}

// Exact lines: in the variables' order whatever the text's, x and the constants (one read only
// there is used), each operation rounded once as written.
TEST(SystemText, ExactSolutionsAreTheirWrittenOperationsOfX) {
    const TypedSystem S = ReadSystem(
        "y' = z\nz' = -y\nw' = 1\ny(0) = 0\nz(0) = 1\nw(0) = 0\n"
        "exact w = x + c/3\nc = 0.1\nexact y = sin(x)*exp(-x^2) - 1/(x - 2)\n");
    EXPECT_EQ(S.ExactOf, (std::vector<std::size_t>{0, 2}));
    const Extended C = ReadConstantText("0.1");
    const Extended NoState[1] = {0};
    for (const Extended X : {Extended(0), Extended(0.3L), Extended(-1.75L), Extended(2)}) {
        Extended Out[2];
        S.Exact.Evaluate(X, NoState, Out);
        EXPECT_TRUE(SameBits(Out[0], RoundedSin(X) * RoundedExp(-(X * X)) - Extended(1) / (X - 2)));
        EXPECT_TRUE(SameBits(Out[1], X + C / 3));
    }
    EXPECT_TRUE(ReadSystem("y' = -y\ny(0) = 1\n").ExactOf.empty());
    // "exact" alone stays a name as any other: a constant here.
    EXPECT_TRUE(ReadSystem("exact = 2\ny' = -exact*y\ny(0) = 1\n").ExactOf.empty());
}

// A setting's place is in the bytes typed, also after a sign read as another.
TEST(SystemText, SettingPlacesAreInTheBytesTyped) {
    const std::string Text = "y' = −y\nto = 2 × 3 # six\nevery = 1e−1\ny(0) = 1\n";
    const TypedSystem S = ReadSystem(Text);
    const SettingPlace To = S.Places[static_cast<std::size_t>(Setting::To)];
    const SettingPlace Every = S.Places[static_cast<std::size_t>(Setting::Every)];
    EXPECT_EQ(Text.substr(To.Begin, To.End - To.Begin), "2 × 3");
    EXPECT_EQ(Text.substr(Every.Begin, Every.End - Every.Begin), "1e−1");
    EXPECT_EQ(To.Line, 2);
    EXPECT_EQ(Every.Column, 9);
}

struct ErrorCase {
    const char* Name;
    const char* Text;
    int Line, Column;
    const char* Message;
};

[[maybe_unused]] void PrintTo(const ErrorCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class SystemTextErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SystemTextErrors, NameTheirPlace) {
    const ErrorCase& C = GetParam();
    try {
        ReadSystem(C.Text);
        FAIL() << "no error for: " << C.Text;
    } catch (const ELanguageError& E) {
        EXPECT_EQ(E.Text(), C.Message);
        EXPECT_EQ(E.Line(), C.Line);
        EXPECT_EQ(E.Column(), C.Column);
        EXPECT_EQ(E.WithPlace("f.txt"), C.Line ? "f.txt:" + std::to_string(C.Line) + ":" +
                                                     std::to_string(C.Column) + ": " + C.Message
                                               : std::string("f.txt: ") + C.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SystemTextErrors,
    testing::Values(
        ErrorCase{"UnclosedParenthesis", "y' = (y + 1\ny(0) = 1\n", 1, 12, "ожидается ')'"},
        ErrorCase{"UnknownVariable", "y' = q\ny(0) = 1\n", 1, 6, "неизвестная переменная 'q'"},
        ErrorCase{"MissingInitialValue", "y' = z\nz' = y\ny(0) = 1\n", 2, 1,
                  "нет начального значения для 'z'"},
        ErrorCase{"EquationTwice", "y' = 1\ny' = 2\ny(0) = 1\n", 2, 1,
                  "уравнение для 'y' задано дважды"},
        ErrorCase{"InitialValueTwice", "y' = 1\ny(0) = 1\ny(0) = 2\n", 3, 1,
                  "начальное значение для 'y' задано дважды"},
        ErrorCase{"InitialValueWithoutEquation", "y' = 1\ny(0) = 1\nz(0) = 1\n", 3, 1,
                  "нет уравнения для 'z'"},
        ErrorCase{"InitialValuesAtDifferentPoints", "y' = z\nz' = y\ny(0) = 1\nz(1) = 1\n", 4, 3,
                  "начальные значения заданы в разных точках"},
        ErrorCase{"UnknownFunction", "y' = foo(y)\ny(0) = 1\n", 1, 6, "неизвестная функция 'foo'"},
        ErrorCase{"FunctionWithoutParentheses", "y' = sin y\ny(0) = 1\n", 1, 10,
                  "ожидается '(' после имени функции 'sin'"},
        ErrorCase{"EquationForX", "x' = 1\nx(0) = 1\n", 1, 1,
                  "'x' — независимая переменная: у неё нет уравнения"},
        ErrorCase{"SettingNameAsVariable", "eps' = 1\n", 1, 1,
                  "'eps' — имя параметра, а не переменной"},
        ErrorCase{"NumberTooLarge", "y' = 1e99999\ny(0) = 1\n", 1, 6,
                  "число вне диапазона расширенной точности"},
        ErrorCase{"NumberTooSmall", "y' = 1e-99999\ny(0) = 1\n", 1, 6,
                  "число вне диапазона расширенной точности"},
        ErrorCase{"NumberFollowedByAName", "y' = 2y\ny(0) = 1\n", 1, 7,
                  "после числа ожидается знак действия"},
        ErrorCase{"IntegerExponentTooLarge", "y' = y^100001\ny(0) = 1\n", 1, 8,
                  "показатель степени больше 10000 (для дробной степени напишите его как "
                  "число с точкой)"},
        // A fault at the operation that makes it, in words.
        ErrorCase{"FaultInAnInitialValue", "y' = 1\ny(0) = 1/0\n", 2, 9, "деление на ноль"},
        ErrorCase{"RootOfANegativeInAnInitialValue", "y' = 1\ny(0) = 2 + sqrt(-1)\n", 2, 12,
                  "корень из отрицательного числа"},
        ErrorCase{"OverflowInASetting", "y' = 1\ny(0) = 0\nto = 1 + 1e4000*1e4000\n", 3, 16,
                  "переполнение: значение больше 1,19E4932"},
        ErrorCase{"ZeroOverZeroInASetting", "y' = 1\ny(0) = 0\nhmin = 0/0\n", 3, 9,
                  "недопустимая операция (неопределённость вида 0/0, ∞ − ∞ или 0·∞)"},
        // A name that is no setting names a constant, which some line must read.
        ErrorCase{"UnusedConstant", "y' = 1\ny(0) = 1\nfoo = 3\n", 3, 1,
                  "постоянная 'foo' нигде не используется"},
        ErrorCase{"UnknownScheme", "y' = 1\ny(0) = 1\nmethod = rk4\n", 3, 10,
                  "неизвестная схема 'rk4' (есть from-half и from-start)"},
        ErrorCase{"VariableInAnInitialValue", "y' = 1\ny(0) = y\n", 2, 8,
                  "здесь нужно число, а не переменная 'y'"},
        ErrorCase{"ExpressionCutShort", "y' = 1 +\ny(0) = 1\n", 1, 9, "ожидается выражение"},
        ErrorCase{"ExtraCharacters", "y' = 1 )\ny(0) = 1\n", 1, 8, "лишние символы в конце строки"},
        ErrorCase{"CyrillicLetterInAnExpression", "y' = \xD0\xB6\ny(0) = 1\n", 1, 6,
                  "ожидается число, переменная, функция или '('"},
        ErrorCase{"NotUtf8", "y' = 1\xFF\ny(0) = 1\n", 1, 7,
                  "текст не в кодировке UTF-8 (байт 255)"},
        ErrorCase{"NoEquation", "# nothing\n", 0, 0,
                  "в тексте нет ни одного уравнения (вида y' = ...)"},
        // A Cyrillic letter that looks like a Latin one, wherever a name stands.
        ErrorCase{"CyrillicYInAnEquation", "\xD1\x83' = 1\n", 1, 1,
                  "в имени «у» — русская буква; нужна латинская y"},
        ErrorCase{"CyrillicYInAnExpression", "y' = -\xD1\x83\ny(0) = 1\n", 1, 7,
                  "в имени «у» — русская буква; нужна латинская y"},
        ErrorCase{"CyrillicCapitalInAnInitialValue", "Y' = 1\n\xD0\xA3(0) = 1\n", 2, 1,
                  "в имени «У» — русская буква; нужна латинская Y"},
        ErrorCase{"CyrillicLetterInAFunctionsName", "y' = \xD1\x81os(y)\ny(0) = 1\n", 1, 6,
                  "в имени «сos» — русская буква «с»; нужна латинская c"},
        ErrorCase{"CyrillicLetterAfterLatinOnes", "xy' = 1\nx\xD1\x83(0) = 1\n", 2, 2,
                  "в имени «xу» — русская буква «у»; нужна латинская y"},
        ErrorCase{"CyrillicXInASetting", "y' = 1\ny(0) = 1\nto = 2*\xD1\x85\n", 3, 8,
                  "в имени «х» — русская буква; нужна латинская x"},
        // A name within one edit of a known one.
        ErrorCase{"UnknownFunctionNearAKnownOne", "y' = sinn(y)\ny(0) = 1\n", 1, 6,
                  "неизвестная функция 'sinn' — может быть, sin?"},
        ErrorCase{"UnknownFunctionWithTwoLettersSwapped", "y' = exp(y) + sqtr(y)\ny(0) = 1\n", 1,
                  15, "неизвестная функция 'sqtr' — может быть, sqrt?"},
        ErrorCase{"UnknownVariableNearAKnownOne", "yy' = y1\nyy(0) = 1\n", 1, 7,
                  "неизвестная переменная 'y1' — может быть, yy?"},
        ErrorCase{"UnknownVariableNearAConstant", "y' = pii*y\ny(0) = 1\n", 1, 6,
                  "неизвестная переменная 'pii' — может быть, pi?"},
        ErrorCase{"UnusedConstantNearASetting", "y' = 1\ny(0) = 1\nevry = 0.5\n", 3, 1,
                  "постоянная 'evry' нигде не используется — может быть, это параметр every?"},
        ErrorCase{"ConstantTwice", "k = 1\ny' = -k*y\nk = 2\ny(0) = 1\n", 3, 1,
                  "постоянная 'k' задана дважды"},
        ErrorCase{"ConstantReadAboveItsLine", "y' = -y\ny(0) = y0\ny0 = 1\n", 2, 8,
                  "постоянная 'y0' задана ниже, в строке 3: значения вычисляются по порядку строк"},
        ErrorCase{"ConstantReadingItself", "k = k + 1\ny' = -k*y\ny(0) = 1\n", 1, 5,
                  "постоянная 'k' не может читать сама себя"},
        ErrorCase{"ConstantInASetting", "T = 2\ny' = -y*T\ny(0) = 1\nto = 3*T\n", 4, 8,
                  "'T' — постоянная; в параметрах to, every, eps и hmin пишется число (поле окна "
                  "читается само по себе)"},
        ErrorCase{"ConstantNamedAsAVariable", "y' = -y\ny = 2\ny(0) = 1\n", 2, 1,
                  "'y' — переменная (у неё есть уравнение), а не постоянная"},
        ErrorCase{"ConstantNamedAsAFunction", "exp = 2\ny' = -y\ny(0) = 1\n", 1, 1,
                  "'exp' — имя функции, а не постоянной"},
        ErrorCase{"ConstantNamedX", "x = 2\ny' = -y\ny(0) = 1\n", 1, 1,
                  "'x' — независимая переменная, а не постоянная"},
        ErrorCase{"ConstantNamedPi", "pi = 3\ny' = -y\ny(0) = 1\n", 1, 1,
                  "'pi' — встроенная постоянная: её нельзя задать заново"},
        ErrorCase{"ConstantReadingX", "k = 2*x\ny' = -k*y\ny(0) = 1\n", 1, 7,
                  "в значении постоянной нет x: оно вычисляется один раз"},
        ErrorCase{"ConstantThatFaults", "k = ln(0)\ny' = -k*y\ny(0) = 1\n", 1, 5,
                  "логарифм от неположительного числа"},
        ErrorCase{"UnknownVariableNearANamedConstant", "omega = 2\ny' = -omga*y\ny(0) = 1\n", 2, 7,
                  "неизвестная переменная 'omga' — может быть, omega?"},
        ErrorCase{"VariableNearAConstantInAValue", "y' = 1\ny(0) = 2*pj\n", 2, 10,
                  "здесь нужно число, а не переменная 'pj' — может быть, pi?"},
        ErrorCase{"NoGuessFarFromEveryName", "y' = foo(y)\ny(0) = 1\n", 1, 6,
                  "неизвестная функция 'foo'"},
        ErrorCase{"ExactReadingAVariable",
                  "y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nexact y = sin(z)\n", 5, 15,
                  "точное решение читает только x, постоянные и функции, а 'z' — переменная"},
        ErrorCase{"ExactTwice", "y' = -y\ny(0) = 1\nexact y = exp(-x)\nexact  y = 1\n", 4, 8,
                  "точное решение для 'y' задано дважды"},
        ErrorCase{"ExactWithoutAnEquation", "y' = -y\ny(0) = 1\nexact w = 1\n", 3, 7,
                  "точное решение для 'w', но нет уравнения для 'w'"},
        ErrorCase{"ExactNearAConstant", "k = 2\ny' = -k*y\ny(0) = 1\nexact y = exp(-kk*x)\n", 4, 16,
                  "неизвестное имя 'kk' — может быть, k?"},
        ErrorCase{"ExactWithoutItsExpression", "y' = -y\ny(0) = 1\nexact y\n", 3, 8,
                  "ожидается '='"},
        ErrorCase{"TenEquations", "a'=1\nb'=1\nc'=1\nd'=1\ne1'=1\nf'=1\ng'=1\nh'=1\ni'=1\nj'=1\n",
                  10, 1, "уравнений больше 9"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SystemTextLimits, DeepNestingLongLinesAndHugeExponentsEndWithAMessage) {
    const std::string Deep =
        "y' = " + std::string(5000, '(') + "y" + std::string(5000, ')') + "\ny(0) = 1\n";
    try {
        ReadSystem(Deep);
        FAIL();
    } catch (const ELanguageError& E) {
        EXPECT_EQ(E.Text(), "слишком глубокая вложенность (больше 1000 уровней)");
    }
    // A run of signs opens no bracket, yet it must be refused too. Only the type of the error is
    // checked here.
    const std::string Minus = "y' = " + std::string(5000, '-') + "y\ny(0) = 1\n";
    EXPECT_THROW(ReadSystem(Minus), ELanguageError);
    // With "y' = " before them the digits make a line of 100006 characters. Such a number would
    // also be out of range, so the message is compared to show that the length limit speaks first.
    const std::string Long = "y' = " + std::string(100'001, '1') + "\ny(0) = 1\n";
    try {
        ReadSystem(Long);
        FAIL();
    } catch (const ELanguageError& E) {
        EXPECT_EQ(E.Text(), "строка длиннее 100000 символов");
    }
    // 999 levels and a long flat sum are fine.
    const std::string Fine =
        "y' = " + std::string(998, '(') + "y" + std::string(998, ')') + "\ny(0) = 1\n";
    EXPECT_NO_THROW(ReadSystem(Fine));
    // The sum has 10001 terms but only about 40000 characters, so it stays under the line limit. A
    // flat chain must not count as nesting, however many terms it has.
    std::string Flat = "y' = y";
    for (int I = 0; I < 10000; ++I) Flat += " + y";
    EXPECT_NO_THROW(ReadSystem(Flat + "\ny(0) = 1\n"));
}

struct GridCase {
    const char* Settings;
    std::size_t Points;  // 0: an error
};

TEST(OutputPointsGrid, WholeMultiplesOnly) {
    const GridCase Cases[] = {
        {"to = 1\nevery = 0.1\n", 10},
        {"to = 1\nevery = 0.3\n", 0},
        {"to = 0\n", 0},
        {"every = -1\n", 0},
        {"to = 1000000\n", 1000000},
        {"to = 1000001\n", 0},
        {"to = 101\nevery = 1\n", 101},
        {"to = -1\nevery = 0.1\n", 10},  // backwards
        {"to = -1\nevery = 0.3\n", 0},
        {"to = -1000001\n", 0},
    };
    for (const GridCase& C : Cases) {
        const TypedSystem S = ReadSystem(std::string("y' = 1\ny(0) = 0\n") + C.Settings);
        if (C.Points == 0) {
            EXPECT_THROW(OutputPoints(SettingsOf(S)), ELanguageError) << C.Settings;
        } else {
            const std::vector<Extended> Points = OutputPoints(SettingsOf(S));
            EXPECT_EQ(Points.size(), C.Points) << C.Settings;
            // Backwards x0 - k every, each below the one before.
            if (Points.front() < 0) {
                for (std::size_t K = 0; K < Points.size(); ++K) {
                    EXPECT_TRUE(SameBits(Points[K], -(Extended(K + 1) * ReadConstantText("0.1"))));
                }
            }
        }
    }
}

}  // namespace

namespace {

// Expressions of every shape the compiler treats apart (a leaf on either side, operands that
// need the stack, powers, calls, long chains) against the same operations written in C++.
struct ShapeCase {
    const char* Expression;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    Extended (*Expected)(Extended X, Extended Y, Extended Z);
};

// The C++ side spells out the grouping the language must follow: equal operators go from the left,
// so y/z/x/3 is ((y/z)/x)/3, and a power binds tighter than a minus before it, so -(y)^2 is
// -(y*y). When adding a shape, write every bracket the language implies.
const ShapeCase Shapes[] = {
    {"x - y*z", [](Extended X, Extended Y, Extended Z) { return X - Y * Z; }},
    {"1/(y + 1)", [](Extended, Extended Y, Extended) { return 1 / (Y + 1); }},
    {"(y + z)*(y - z)/(x + 2)",
     [](Extended X, Extended Y, Extended Z) { return ((Y + Z) * (Y - Z)) / (X + 2); }},
    {"y - (z - (y - (z - x)))",
     [](Extended X, Extended Y, Extended Z) { return Y - (Z - (Y - (Z - X))); }},
    {"(y + 1)^3 - z^-2 + (x*y)^0",
     [](Extended X, Extended Y, Extended Z) {
         // The base is computed once and then multiplied, so its rounding enters the cube as a
         // single value.
         const Extended A = Y + 1;
         (void)(X * Y);
         return (((A * A) * A) - 1 / (Z * Z)) + 1;
     }},
    {"-(y)^2 + -z", [](Extended, Extended Y, Extended Z) { return -(Y * Y) + -Z; }},
    {"sqrt(abs(y - z)) * sqrt(y*y + 1)",
     [](Extended, Extended Y, Extended Z) { return Sqrt(Abs(Y - Z)) * Sqrt(Y * Y + 1); }},
    {"2^y + y^z + (y+1)^(z*x)",
     [](Extended X, Extended Y, Extended Z) {
         // An exponent that is not a constant goes through GeneralPower, even when the base is a
         // plain number as in 2^y.
         return (GeneralPower(2, Y) + GeneralPower(Y, Z)) + GeneralPower(Y + 1, Z * X);
     }},
    {"y/z/x/3", [](Extended X, Extended Y, Extended Z) { return ((Y / Z) / X) / 3; }},
    {"3/(z/(y/x))", [](Extended X, Extended Y, Extended Z) { return 3 / (Z / (Y / X)); }},
    {"y*z*x + z*x*y + x*y*z",
     [](Extended X, Extended Y, Extended Z) { return ((Y * Z) * X + (Z * X) * Y) + (X * Y) * Z; }},
};

TEST(SystemText, EveryShapeOfExpressionGivesItsWrittenOperations) {
    // With these values the bases of the general powers (2, y and y + 1) are positive and no
    // divisor in the table is zero. Keep that in mind when changing them or adding a shape.
    const Extended X = 0.37L, Y = 1.2345678901234567891L, Z = -0.987654321L;
    for (const ShapeCase& C : Shapes) {
        // The equation for z is there so that the expression may name z; an unknown variable is an
        // error. x needs none, being the independent variable.
        const TypedSystem S =
            ReadSystem(std::string("y' = ") + C.Expression + "\nz' = 0\ny(0) = 1\nz(0) = 1\n");
        const Extended State[2] = {Y, Z};
        Extended Out[2], Scaled[2];
        S.RightSides.Evaluate(X, State, Out);
        EXPECT_TRUE(SameBits(Out[0], C.Expected(X, Y, Z))) << C.Expression;
        const Extended H = 0.0123L;
        // The scaled form must equal the finished, rounded right side times H, with that product
        // as the last operation. Spreading H over the terms, y*H + z*H for (y + z)*H, could change
        // the last bit.
        S.RightSides.EvaluateScaled(X, State, H, Scaled);
        EXPECT_TRUE(SameBits(Scaled[0], C.Expected(X, Y, Z) * H)) << C.Expression;
    }
}

}  // namespace
