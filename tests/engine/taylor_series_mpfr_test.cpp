// The Taylor recurrences over another coefficient type: 256-bit MPFR reals, so that the
// extended coefficients can be held against the same recurrences computed without their
// rounding, and so that the template is seen to need no more of its type than its header says.
#if QUORVANE_HAVE_MPFR
#include <gtest/gtest.h>
#include <mpfr.h>

#include <string>
#include <vector>

#include "SystemText.h"
#include "TaylorSeries.h"
#include "TaylorTape.h"

namespace {

class Wide {
public:
    Wide() { mpfr_init2(V, 256); }
    Wide(const Wide& O) : Wide() { mpfr_set(V, O.V, MPFR_RNDN); }
    Wide& operator=(const Wide& O) {
        mpfr_set(V, O.V, MPFR_RNDN);
        return *this;
    }
    ~Wide() { mpfr_clear(V); }
    long double Value() const { return mpfr_get_ld(V, MPFR_RNDN); }
    mpfr_t V;
};

Wide Of(long double X) {
    Wide R;
    mpfr_set_ld(R.V, X, MPFR_RNDN);
    return R;
}

template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
Wide Binary(const Wide& A, const Wide& B) {
    Wide R;
    F(R.V, A.V, B.V, MPFR_RNDN);
    return R;
}
Wide operator+(const Wide& A, const Wide& B) {
    return Binary<mpfr_add>(A, B);
}
Wide operator-(const Wide& A, const Wide& B) {
    return Binary<mpfr_sub>(A, B);
}
Wide operator*(const Wide& A, const Wide& B) {
    return Binary<mpfr_mul>(A, B);
}
Wide operator/(const Wide& A, const Wide& B) {
    return Binary<mpfr_div>(A, B);
}
Wide operator-(const Wide& A) {
    Wide R;
    mpfr_neg(R.V, A.V, MPFR_RNDN);
    return R;
}

template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
Wide Unary(const Wide& A) {
    Wide R;
    F(R.V, A.V, MPFR_RNDN);
    return R;
}

}  // namespace

template <>
struct TaylorArithmetic<Wide> {
    static Wide FromReal(Extended V) { return Of(static_cast<long double>(V)); }
    static Wide FromInteger(int N) { return Of(N); }
    static Wide Times(const Wide& A, int N) { return A * Of(N); }
    static Wide Over(const Wide& A, int N) { return A / Of(N); }
    static Wide Exp(const Wide& A) { return Unary<mpfr_exp>(A); }
    static Wide Ln(const Wide& A) { return Unary<mpfr_log>(A); }
    static Wide Sin(const Wide& A) { return Unary<mpfr_sin>(A); }
    static Wide Cos(const Wide& A) { return Unary<mpfr_cos>(A); }
    static Wide Tan(const Wide& A) { return Unary<mpfr_tan>(A); }
    static Wide Atan(const Wide& A) { return Unary<mpfr_atan>(A); }
    static Wide Sinh(const Wide& A) { return Unary<mpfr_sinh>(A); }
    static Wide Cosh(const Wide& A) { return Unary<mpfr_cosh>(A); }
    static Wide Tanh(const Wide& A) { return Unary<mpfr_tanh>(A); }
    static Wide Sqrt(const Wide& A) { return Unary<mpfr_sqrt>(A); }
    static Wide Abs(const Wide& A) { return Unary<mpfr_abs>(A); }
    static Wide AbsSlope(const Wide& A) { return Of(mpfr_sgn(A.V) > 0 ? 1 : -1); }
};

namespace {

// Every function and operation of the language in systems of a few equations, at a point away
// from x0: the extended coefficients to order 25 are the 256-bit ones to within some hundreds
// of units of the last place for each order (each order's rounding errors carry into the
// next), scaled by the largest coefficient of the same order, as the recurrences cancel terms
// of that size.
TEST(TaylorSeriesOverMpfr, ExtendedCoefficientsAreTheWideOnesRounded) {
    const char* Systems[] = {
        ("y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
         "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591"),
        "y' = exp(y) - ln(z) / 3\nz' = sin(y) * cos(z) + tan(x)\ny(0) = 0.3\nz(0) = 1.7",
        "y' = atan(y*z) + sinh(z) - cosh(y)\nz' = tanh(x - y) / sqrt(z)\ny(0) = -0.4\nz(0) = 2.1",
        "y' = y^2.5 - z^-3 + abs(y - z)\nz' = -(y / (1 + z^2)) + 7\ny(0) = 1.3\nz(0) = 0.6",
        "a' = 10*(b - a)\nb' = a*(28 - c) - b\nc' = a*b - 8/3*c\na(0) = 1\nb(0) = 1\nc(0) = 1",
    };
    const int Order = 25;
    const std::size_t W = Order + 1;
    for (const char* Text : Systems) {
        SCOPED_TRACE(Text);
        const TypedSystem S = ReadSystem(Text);
        const std::optional<TaylorTape> Tape = TaylorTape::Of(S.RightSides);
        ASSERT_TRUE(Tape.has_value());
        const std::size_t N = S.Initial.size();
        const Extended X = S.X0 + Extended(0.375L);
        TaylorSeries<Extended> Narrow(*Tape, Order);
        TaylorSeries<Wide> Broad(*Tape, Order);
        std::vector<Extended> C(N * W);
        std::vector<Wide> D(N * W), Y0;
        for (const Extended V : S.Initial) Y0.push_back(Of(static_cast<long double>(V)));
        Narrow.Coefficients(X, S.Initial.data(), Order, C.data());
        Broad.Coefficients(Of(static_cast<long double>(X)), Y0.data(), Order, D.data());
        for (std::size_t K = 0; K < W; ++K) {
            long double Scale = 0;
            for (std::size_t I = 0; I < N; ++I)
                Scale = std::max(Scale, std::fabs(D[I * W + K].Value()));
            for (std::size_t I = 0; I < N; ++I) {
                const long double Got = static_cast<long double>(C[I * W + K]);
                const long double Want = D[I * W + K].Value();
                EXPECT_LE(std::fabs(Got - Want), 1e-16L * (K + 1) * Scale)
                    << "equation " << I << ", order " << K << ": " << Got << " against " << Want;
            }
        }
    }
}

}  // namespace
#endif  // QUORVANE_HAVE_MPFR
