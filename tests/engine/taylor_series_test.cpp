// The Taylor coefficients of a typed system's solution: order 0 is the program's own
// evaluation to the bit, and the higher orders are those of closed-form solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Elementary.h"
#include "SystemText.h"
#include "TaylorSeries.h"
#include "TaylorTape.h"

namespace {

bool SameBits(Extended A, Extended B) {
    if (IsNaN(A) || IsNaN(B)) return IsNaN(A) && IsNaN(B);
    return A == B && SignBit(A) == SignBit(B);
}

// The coefficients of order 0 ... Order of every variable of the system's solution at (X, Y).
std::vector<Extended> CoefficientsOf(const TypedSystem& S, Extended X,
                                     const std::vector<Extended>& Y, int Order) {
    const std::optional<TaylorTape> Tape = TaylorTape::Of(S.RightSides);
    EXPECT_TRUE(Tape.has_value());
    if (!Tape) return {};
    TaylorSeries<Extended> Series(*Tape, Order);
    std::vector<Extended> Out(Y.size() * static_cast<std::size_t>(Order + 1));
    Series.Coefficients(X, Y.data(), Order, Out.data());
    return Out;
}

// Order 1 is f(x, y) itself, every operation of the program in its order: the same bits as the
// program's evaluation, for every operation and function of the language.
TEST(TaylorSeries, FirstOrderIsTheProgramsEvaluationToTheBit) {
    const char* Systems[] = {
        ("y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
         "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591"),
        "y' = exp(y) - ln(z) / 3\nz' = sin(y) * cos(z) + tan(x)\ny(0) = 0.3\nz(0) = 1.7",
        "y' = atan(y*z) + sinh(z) - cosh(y)\nz' = tanh(x - y) / sqrt(z)\ny(0) = -0.4\nz(0) = 2.1",
        "y' = y^2.5 - z^-3 + abs(y - z)\nz' = -(y / (1 + z^2)) + 7\ny(0) = 1.3\nz(0) = 0.6",
        "y' = 10*(z - y)\nz' = y*(28 - w) - z\nw' = y*z - 8/3*w\ny(0) = 1\nz(0) = 1\nw(0) = 1",
        "y' = x^3 / y - 2^x\ny(1) = 0.5",
    };
    for (const char* Text : Systems) {
        const TypedSystem S = ReadSystem(Text);
        const std::size_t N = S.Initial.size();
        const Extended X = S.X0 + Extended(0.375L);
        std::vector<Extended> Y = S.Initial, F(N);
        S.RightSides.Evaluate(X, Y.data(), F.data());  // the steps themselves
        const int Order = 4;
        const std::vector<Extended> C = CoefficientsOf(S, X, Y, Order);
        for (std::size_t I = 0; I < N; ++I) {
            EXPECT_TRUE(SameBits(C[I * (Order + 1)], Y[I])) << Text;
            EXPECT_TRUE(SameBits(C[I * (Order + 1) + 1], F[I])) << Text << "\nequation " << I;
            for (int K = 2; K <= Order; ++K) EXPECT_TRUE(IsFinite(C[I * (Order + 1) + K]));
        }
    }
}

// y' = g(x), y(0) = 0: y_(k+1) = g_k / (k + 1), g's coefficients at 0 known in closed form.
struct ClosedForm {
    const char* G;
    long double (*Coefficient)(int K);  // g_k
};

long double Factorial(int K) {
    long double F = 1;
    for (int I = 2; I <= K; ++I) F *= I;
    return F;
}
long double Binomial(long double A, int K) {  // A over K
    long double B = 1;
    for (int I = 0; I < K; ++I) B = B * (A - I) / (I + 1);
    return B;
}
long double Sign(int K) {
    return K % 2 == 0 ? 1 : -1;
}

const ClosedForm Cases[] = {
    {"1 + 2*x - 3*x^2 + x^5",
     [](int K) -> long double {
         const long double C[] = {1, 2, -3, 0, 0, 1};
         return K < 6 ? C[K] : 0;
     }},
    {"exp(x)", [](int K) { return 1 / Factorial(K); }},
    {"exp(2*x + 1)", [](int K) { return std::exp(1.0L) * std::pow(2.0L, K) / Factorial(K); }},
    {"ln(2 + 2*x)", [](int K) -> long double { return K == 0 ? std::log(2.0L) : -Sign(K) / K; }},
    {"sin(x)", [](int K) -> long double { return K % 2 == 0 ? 0 : Sign(K / 2) / Factorial(K); }},
    {"cos(x)", [](int K) -> long double { return K % 2 == 1 ? 0 : Sign(K / 2) / Factorial(K); }},
    {"sinh(x)", [](int K) -> long double { return K % 2 == 0 ? 0 : 1 / Factorial(K); }},
    {"cosh(x)", [](int K) -> long double { return K % 2 == 1 ? 0 : 1 / Factorial(K); }},
    {"tan(x)",
     [](int K) -> long double {
         const long double C[] = {0, 1, 0, 1.0L / 3, 0, 2.0L / 15, 0, 17.0L / 315, 0, 62.0L / 2835};
         return K < 10 ? C[K] : NAN;
     }},
    {"tanh(x)",
     [](int K) -> long double {
         const long double C[] = {0, 1,           0, -1.0L / 3, 0, 2.0L / 15, 0, -17.0L / 315,
                                  0, 62.0L / 2835};
         return K < 10 ? C[K] : NAN;
     }},
    {"atan(2*x)",
     [](int K) -> long double { return K % 2 == 0 ? 0 : Sign(K / 2) * std::pow(2.0L, K) / K; }},
    {"sqrt(4 + 4*x)", [](int K) { return 2 * Binomial(0.5L, K); }},
    {"1 / (1 - x)", [](int) -> long double { return 1; }},
    {"(1 + x)^2.5", [](int K) { return Binomial(2.5L, K); }},
    {"(1 + x)^-4", [](int K) { return Binomial(-4, K); }},
    {"abs(x - 2)", [](int K) -> long double { return K == 0   ? 2
                                                     : K == 1 ? -1
                                                              : 0; }},
};

TEST(TaylorSeries, CoefficientsOfClosedFormsToEveryOrder) {
    const int Order = 10;
    for (const ClosedForm& Case : Cases) {
        const TypedSystem S = ReadSystem(std::string("y' = ") + Case.G + "\ny(0) = 0");
        const std::vector<Extended> C = CoefficientsOf(S, 0, {0}, Order);
        for (int K = 0; K + 1 <= Order; ++K) {
            const long double Want = Case.Coefficient(K) / (K + 1);
            const long double Got = static_cast<long double>(C[static_cast<std::size_t>(K) + 1]);
            EXPECT_NEAR(Got, Want, 1e-17L * (1 + std::fabs(Want))) << Case.G << ", order " << K + 1;
        }
    }
}

// Where every operation is exact, the coefficients are exact: y' = y^2, y(0) = 1 is 1/(1 - x)
// with every coefficient 1; a polynomial solution ends at its degree.
TEST(TaylorSeries, ExactCasesAreExact) {
    const int Order = 30;
    const std::vector<Extended> Ones =
        CoefficientsOf(ReadSystem("y' = y*y\ny(0) = 1"), 0, {1}, Order);
    for (int K = 0; K <= Order; ++K) EXPECT_EQ(Ones[static_cast<std::size_t>(K)], Extended(1)) << K;
    // y = (1 + x)^3 at x = 1: 8, 12, 6, 1, 0 ...
    const std::vector<Extended> Cube =
        CoefficientsOf(ReadSystem("y' = 3*y/(1 + x)\ny(0) = 1"), 1, {8}, Order);
    const Extended Want[] = {8, 12, 6, 1};
    for (int K = 0; K <= Order; ++K)
        EXPECT_EQ(Cube[static_cast<std::size_t>(K)], K < 4 ? Want[K] : Extended(0)) << K;
}

// The harmonic oscillator y = sin x, z = cos x from x = 0: every coefficient is +-1/k! or 0,
// the same bits as 1/1/2/.../k in that order, to order 30.
TEST(TaylorSeries, HarmonicOscillatorToEveryOrder) {
    const int Order = 30;
    const std::vector<Extended> C =
        CoefficientsOf(ReadSystem("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1"), 0, {0, 1}, Order);
    Extended InverseFactorial = 1;
    for (int K = 0; K <= Order; ++K) {
        if (K > 0) InverseFactorial = InverseFactorial / Extended(K);
        const Extended Signed = (K / 2) % 2 == 0 ? InverseFactorial : -InverseFactorial;
        const Extended Y = C[static_cast<std::size_t>(K)],
                       Z = C[Order + 1 + static_cast<std::size_t>(K)];
        EXPECT_TRUE(SameBits(Y, K % 2 == 1 ? Signed : Extended(0)) || (K % 2 == 0 && Y == 0)) << K;
        EXPECT_TRUE(SameBits(Z, K % 2 == 0 ? Signed : Extended(0)) || (K % 2 == 1 && Z == 0)) << K;
    }
}

// A function without a recurrence here, or right-hand sides that write no operations, have no
// tape.
TEST(TaylorSeries, TapeOfEveryFunctionOfTheLanguage) {
    for (const char* F :
         {"abs", "sqrt", "exp", "ln", "sin", "cos", "tan", "atan", "sinh", "cosh", "tanh"})
        EXPECT_TRUE(
            TaylorTape::Of(ReadSystem(std::string("y' = ") + F + "(y)\ny(0) = 1").RightSides))
            << F;
    EXPECT_TRUE(TaylorTape::Of(ReadSystem("y' = abs(y)\ny(0) = 1").RightSides)->HasAbs());
    EXPECT_FALSE(TaylorTape::Of(ReadSystem("y' = sin(y)\ny(0) = 1").RightSides)->HasAbs());
}

}  // namespace
