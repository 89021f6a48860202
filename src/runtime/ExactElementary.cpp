#include "ExactElementary.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>

#include "Ball.h"
#include "BigInteger.h"
#include "ExactRounding.h"
#include "TwoOverPi.h"

namespace {

using exact_arithmetic::Ball;
using exact_arithmetic::Big;
using exact_arithmetic::Difference;
using exact_arithmetic::Doubled;
using exact_arithmetic::ExactBall;
using exact_arithmetic::Halved;
using exact_arithmetic::Negate;
using exact_arithmetic::One;
using exact_arithmetic::OverSmall;
using exact_arithmetic::Product;
using exact_arithmetic::Quotient;
using exact_arithmetic::Scaled;
using exact_arithmetic::Sum;
using exact_arithmetic::TimesSmall;
using exact_arithmetic::Widen;
using soft_extended_detail::U128;

std::atomic<unsigned long> Retries{0};

// A finite nonzero argument as (-1)^Negative x Sig x 2^E, Sig < 2^64 with its bit 63 set.
struct Argument {
    bool Negative;
    std::uint64_t Sig;
    int E;
};

Argument Split(SoftExtended X) {
    Argument A{X.Negative(), X.Significand,
               static_cast<int>(X.Biased() == 0 ? 1 : X.Biased()) - SoftExtended::Bias - 63};
    const int Lead = std::countl_zero(A.Sig);
    A.Sig <<= Lead;
    A.E -= Lead;
    return A;
}

// |X| = Sig 2^E at precision W (exact when the last bit of Sig has a place there).
Ball Magnitude(const Argument& A, int W) {
    Big M(A.Sig);
    const int Shift = A.E + W;
    if (Shift >= 0) {
        M.ShiftLeft(Shift);
        return ExactBall(false, M);
    }
    const bool Lost = M.ShiftRight(-Shift);
    Ball B = ExactBall(false, M);
    if (Lost) Widen(B.Err, 1);
    return B;
}

// |X| = t 2^S with t = Sig / 2^64 in [1/2, 1) exact at W >= 64.
Ball Mantissa(const Argument& A, int W, int& S) {
    Big M(A.Sig);
    M.ShiftLeft(W - 64);
    S = A.E + 64;
    return ExactBall(false, M);
}

// The series' last term T had magnitude zero: what it and the rest add lies within its error
// times two, as long as the terms shrink by half at least.
void AddTail(Ball& Total, const Ball& LastTerm) {
    Total.Err.Add(LastTerm.Err);
    Total.Err.Add(LastTerm.Err);
}

// ln 2 = 2 atanh(1/3) = 2 sum 1/((2k+1) 3^(2k+1)), at 64 more bits than asked, then cut.
Ball ComputeLn2(int W) {
    const int V = W + 64;
    Ball Power = OverSmall(One(V), 3);
    Ball Total;
    for (std::uint32_t K = 0; !Power.Mag.IsZero(); ++K) {
        Total = Sum(Total, OverSmall(Power, 2 * K + 1));
        Power = OverSmall(Power, 9);
    }
    AddTail(Total, Power);
    return Halved(TimesSmall(Total, 2), 64);
}

// atan(1/Q) = sum (-1)^k / ((2k+1) Q^(2k+1)) at precision V.
Ball AtanOfInverse(std::uint32_t Q, int V) {
    Ball Power = OverSmall(One(V), Q);
    Ball Total;
    for (std::uint32_t K = 0; !Power.Mag.IsZero(); ++K) {
        const Ball Term = OverSmall(Power, 2 * K + 1);
        Total = K % 2 == 0 ? Sum(Total, Term) : Difference(Total, Term);
        Power = OverSmall(Power, Q * Q);
    }
    AddTail(Total, Power);
    return Total;
}

// pi = 16 atan(1/5) - 4 atan(1/239).
Ball ComputePi(int W) {
    const int V = W + 64;
    return Halved(
        Difference(TimesSmall(AtanOfInverse(5, V), 16), TimesSmall(AtanOfInverse(239, V), 4)), 64);
}

const Ball& Ln2(int W) {
    thread_local std::map<int, Ball> Known;
    auto It = Known.find(W);
    if (It == Known.end()) It = Known.emplace(W, ComputeLn2(W)).first;
    return It->second;
}

const Ball& HalfPi(int W) {
    thread_local std::map<int, Ball> Known;
    auto It = Known.find(W);
    if (It == Known.end()) It = Known.emplace(W, Halved(ComputePi(W), 1)).first;
    return It->second;
}

const Big& TwoOverPi() {
    static const Big Digits = Big::FromHex(exact_arithmetic::TwoOverPiHex);
    return Digits;
}

// A value (-1)^Negative x Mag x 2^Exp2 together with the bound of its error in the same units.
struct Approximation {
    Ball V;
    int Exp2 = 0;
};

SoftExtended RoundBig(bool Negative, const Big& M, int Exp2) {
    int Shift = 0;
    bool Sticky = false;
    const U128 Top = M.Top128(Shift, Sticky);
    return exact_arithmetic::QuietRoundPack(Negative, Shift + Exp2 + 127, Top, Sticky);
}

// The rounding test: both ends of the ball round to the same extended value, so every value
// between them does (rounding is monotonic), the true one among them.
bool Decide(const Approximation& A, SoftExtended& Out) {
    if (Big::Compare(A.V.Mag, A.V.Err) <= 0) return false;
    Big Low = A.V.Mag, High = A.V.Mag;
    Low.Subtract(A.V.Err);
    High.Add(A.V.Err);
    const SoftExtended L = RoundBig(A.V.Negative, Low, A.Exp2);
    const SoftExtended H = RoundBig(A.V.Negative, High, A.Exp2);
    if (L.SignExponent != H.SignExponent || L.Significand != H.Significand) return false;
    Out = L;
    return true;
}

// e^|X| or e^X as Mantissa x 2^N, Mantissa within [0.7, 1.5): |X| - N ln 2 = r with
// |r| <= 0.36, e^r by its series. For |X| below 11500.
Ball ExpParts(const Argument& A, int W, long& N) {
    const int V = W + 64;
    Ball X = Magnitude(A, V);
    X.Negative = A.Negative;
    const double Approximate = std::ldexp(static_cast<double>(A.Sig), A.E);
    N = std::lround((A.Negative ? -Approximate : Approximate) * 1.4426950408889634);
    Ball Multiple = TimesSmall(Ln2(V), static_cast<std::uint32_t>(N < 0 ? -N : N));
    if (N < 0) Multiple = Negate(Multiple);
    const Ball R = Halved(Difference(X, Multiple), 64);
    // Terms fall by 0.36 at least: the rest after a vanishing term lies within its error.
    Ball Total = One(W), Term = One(W);
    for (std::uint32_t I = 1; !Term.Mag.IsZero(); ++I) {
        Term = OverSmall(Product(Term, R, W), I);
        Total = Sum(Total, Term);
    }
    AddTail(Total, Term);
    return Total;
}

// The even series sum (-1)^k r^(2k) / (2k+Offset)! / ... for sin (Offset 1), cos (Offset 0)
// and, without the alternating sign, sinh and cosh; R2 = r^2 at precision W, r^2 <= 0.65.
Ball EvenSeries(const Ball& R2, int W, std::uint32_t Offset, bool Alternating) {
    Ball Total = One(W), Term = One(W);
    for (std::uint32_t K = 1; !Term.Mag.IsZero(); ++K) {
        Term = OverSmall(Product(Term, R2, W), (2 * K - 1 + Offset) * (2 * K + Offset));
        Total = Alternating && K % 2 == 1 ? Difference(Total, Term) : Sum(Total, Term);
    }
    AddTail(Total, Term);
    return Total;
}

// t^2 2^(2S) at precision W.
Ball Square(const Ball& T, int S, int W) {
    return Scaled(Product(T, T, W), 2 * S);
}

// |X| x 2/pi = 4j + Quadrant + F with |F| <= 1/2, F at precision W: the product with as many
// bits of 2/pi as make the error in F below 2^-(W+4) (Payne and Hanek's reduction). False
// when the table of 2/pi holds too few bits for W.
bool Reduce(const Argument& A, int W, unsigned& Quadrant, Ball& F) {
    // y = Sig 2^E x T 2^-B with T = floor(2/pi 2^B): the error Sig 2^E 2^-B < 2^(64 + E - B)
    // is 2^-(W+4) for B = E + 68 + W; the D = B - E lowest bits of the product are y's
    // fraction and the two above it its quadrant.
    const int D = W + 68;
    const int B = A.E + D;
    if (B > exact_arithmetic::TwoOverPiBits) return false;
    Big T = TwoOverPi();
    T.ShiftRight(exact_arithmetic::TwoOverPiBits - B);
    Big Y = Big::Multiply(Big(A.Sig), T);
    Big High = Y;
    High.ShiftRight(D);
    Quadrant = static_cast<unsigned>(High.Low64() & 3);
    Y.KeepLowBits(D);
    Y.ShiftRight(D - W);  // below it: the truncation of y, another unit at most
    F = ExactBall(false, Y);
    Widen(F.Err, 2);
    if (Y.Bit(W - 1)) {  // F >= 1/2: take F - 1 in the next quadrant
        F = Difference(F, One(W));
        ++Quadrant;
    }
    Quadrant &= 3;
    return true;
}

struct Circular {
    Ball T;  // r = T 2^S, |r| <= pi/4 (or 0.78 without a reduction)
    int S = 0;
    unsigned Quadrant = 0;
};

bool CircularArgument(const Argument& A, int W, Circular& C) {
    // 0.78 < pi/4: smaller arguments are their own reduction.
    if (A.E < -64 || (A.E == -64 && A.Sig <= 0xC7AE147AE147AE14u)) {
        C.T = Mantissa(A, W, C.S);
        C.Quadrant = 0;
        return true;
    }
    Ball F;
    if (!Reduce(A, W, C.Quadrant, F)) return false;
    C.T = Product(F, HalfPi(W), W);
    C.S = 0;
    return true;
}

// sin r = r g(r^2), cos r = c(r^2): the sine's factor g and the cosine at precision W.
void SineAndCosine(const Circular& C, int W, Ball& G, Ball& Cosine) {
    const Ball R2 = Square(C.T, C.S, W);
    G = EvenSeries(R2, W, 1, true);
    Cosine = EvenSeries(R2, W, 0, true);
}

bool Evaluate(ElementaryFunction F, const Argument& A, int W, Approximation& Out) {
    switch (F) {
        case ElementaryFunction::Exp: {
            long N;
            Out.V = ExpParts(A, W, N);
            Out.Exp2 = static_cast<int>(N) - W;
            return true;
        }
        case ElementaryFunction::Ln: {
            // X = M 2^K with M in [0.75, 1.5); ln X = K ln 2 + 2 atanh(s), s = (M-1)/(M+1),
            // |s| <= 0.2, whose series' terms fall by s^2 <= 0.04.
            int K = A.E + 63;
            int Fraction = 63;
            if (A.Sig >= 0xC000000000000000u) {
                ++K;
                Fraction = 64;
            }
            Big M(A.Sig);
            M.ShiftLeft(W - Fraction);
            const Ball Mb = ExactBall(false, M);
            Ball S;
            if (!Quotient(Difference(Mb, One(W)), Sum(Mb, One(W)), W, S)) return false;
            const Ball S2 = Product(S, S, W);
            Ball Total, Power = S;
            for (std::uint32_t J = 0; !Power.Mag.IsZero(); ++J) {
                Total = Sum(Total, OverSmall(Power, 2 * J + 1));
                Power = Product(Power, S2, W);
            }
            AddTail(Total, Power);
            const int V = W + 64;
            Ball Multiple = TimesSmall(Ln2(V), static_cast<std::uint32_t>(K < 0 ? -K : K));
            if (K < 0) Multiple = Negate(Multiple);
            Out.V = Sum(Halved(Multiple, 64), TimesSmall(Total, 2));
            Out.Exp2 = -W;
            return true;
        }
        case ElementaryFunction::Sin:
        case ElementaryFunction::Cos:
        case ElementaryFunction::Tan: {
            Circular C;
            if (!CircularArgument(A, W, C)) return false;
            Ball G, Cosine;
            SineAndCosine(C, W, G, Cosine);
            unsigned Q = C.Quadrant;
            if (F == ElementaryFunction::Cos) ++Q;
            Q &= 3;
            if (F == ElementaryFunction::Tan) {
                if (Q % 2 == 0) {  // tan r = t (g / c) 2^S
                    Ball Ratio;
                    if (!Quotient(G, Cosine, W, Ratio)) return false;
                    Out.V = Product(C.T, Ratio, W);
                    Out.Exp2 = C.S - W;
                } else {  // -cot r = -c / (t g), reduced, so S = 0
                    Ball Cot;
                    if (!Quotient(Cosine, Product(C.T, G, W), W, Cot)) return false;
                    Out.V = Negate(Cot);
                    Out.Exp2 = -W;
                }
            } else if (Q % 2 == 0) {
                Out.V = Product(C.T, G, W);
                Out.Exp2 = C.S - W;
            } else {
                Out.V = Cosine;
                Out.Exp2 = -W;
            }
            if (Q >= 2 && F != ElementaryFunction::Tan) Out.V = Negate(Out.V);
            if (A.Negative && F != ElementaryFunction::Cos) Out.V = Negate(Out.V);
            return true;
        }
        case ElementaryFunction::Atan: {
            // u = |X| or 1/|X| within [0, 1] as t 2^S; atan u = u / (1 + u^2) sum a_k y^k with
            // y = u^2 / (1 + u^2) <= 1/2, a_0 = 1, a_k = a_(k-1) 2k / (2k + 1): terms fall by half.
            const bool Inverted = A.E >= -63 && !(A.E == -63 && A.Sig == SoftExtended::IntegerBit);
            Ball T;
            int S;
            if (!Inverted) {
                T = Mantissa(A, W, S);
            } else {  // 1/|X| = (2^63 / Sig) 2^(-63-E)
                T = ExactBall(false, Big::Divide(Big::PowerOfTwo(W + 63), Big(A.Sig)));
                Widen(T.Err, 1);
                S = -63 - A.E;
            }
            const Ball U2 = Square(T, S, W);
            const Ball Denominator = Sum(One(W), U2);
            Ball Y, H;
            if (!Quotient(U2, Denominator, W, Y) || !Quotient(One(W), Denominator, W, H))
                return false;
            Ball Total = One(W), Term = One(W);
            for (std::uint32_t K = 1; !Term.Mag.IsZero(); ++K)
                Total =
                    Sum(Total, Term = OverSmall(TimesSmall(Product(Term, Y, W), 2 * K), 2 * K + 1));
            AddTail(Total, Term);
            const Ball Atan = Product(T, Product(H, Total, W), W);  // x 2^(S - W)
            if (!Inverted) {
                Out.V = Atan;
                Out.Exp2 = S - W;
            } else {
                Out.V = Difference(HalfPi(W), Scaled(Atan, S));
                Out.Exp2 = -W;
            }
            if (A.Negative) Out.V = Negate(Out.V);
            return true;
        }
        case ElementaryFunction::Sinh:
        case ElementaryFunction::Cosh:
        case ElementaryFunction::Tanh: {
            const Argument Positive{false, A.Sig, A.E};
            const bool Small = A.E < -64;  // |X| < 1/2
            if (Small && F != ElementaryFunction::Cosh) {
                // sinh r = r g(r^2), tanh r = r g(r^2) / c(r^2) with the positive series.
                int S;
                const Ball T = Mantissa(Positive, W, S);
                const Ball R2 = Square(T, S, W);
                Ball G = EvenSeries(R2, W, 1, false);
                if (F == ElementaryFunction::Tanh &&
                    !Quotient(G, EvenSeries(R2, W, 0, false), W, G))
                    return false;
                Out.V = Product(T, G, W);
                Out.Exp2 = S - W;
            } else if (F == ElementaryFunction::Tanh) {
                // tanh |X| = 1 - 2 / (e^2|X| + 1), e^2|X| = M 2^N (|X| < 64, so N < 190).
                long N;
                const Ball M = ExpParts(Argument{false, A.Sig, A.E + 1}, W, N);
                Ball Q;
                if (!Quotient(Doubled(One(W), 1), Sum(Doubled(M, static_cast<int>(N)), One(W)), W,
                              Q))
                    return false;
                Out.V = Difference(One(W), Q);
                Out.Exp2 = -W;
            } else {
                // (e^|X| -+ e^-|X|) / 2 = (M -+ M^-1 2^-2N) 2^(N-1), e^|X| = M 2^N, N >= 0.
                long N;
                const Ball M = ExpParts(Positive, W, N);
                Ball Inverse;
                if (!Quotient(One(W), M, W, Inverse)) return false;
                const Ball Small = Halved(Inverse, static_cast<int>(2 * N));
                Out.V = F == ElementaryFunction::Cosh ? Sum(M, Small) : Difference(M, Small);
                Out.Exp2 = static_cast<int>(N) - 1 - W;
            }
            if (A.Negative && F != ElementaryFunction::Cosh) Out.V = Negate(Out.V);
            return true;
        }
    }
    return false;
}

SoftExtended Zero(bool Negative) {
    return SoftExtended::FromBits(Negative ? 0x8000 : 0, 0);
}

// The value of a finite nonzero argument that is exactly known, or false.
bool Known(ElementaryFunction F, const Argument& A, SoftExtended X, ElementaryResult& R) {
    const int Magnitude = A.E + 64;  // 2^(Magnitude-1) <= |X| < 2^Magnitude
    switch (F) {
        case ElementaryFunction::Exp:
            if (Magnitude < -65) {  // |X| < 2^-66: within a quarter of the last place of 1
                R.Value = SoftExtended(1);
                return true;
            }
            if (Magnitude > 14 && A.Negative) {  // e^X < 2^-23000
                R.Value = Zero(false);
                return true;
            }
            if (Magnitude > 14) {
                R.Value = SoftExtended::Infinity(false);
                R.Faults = SoftOverflow;
                return true;
            }
            return false;
        case ElementaryFunction::Ln:
            if (A.Negative) {
                R.Value = SoftExtended::DefaultNaN();
                R.Faults = SoftInvalid;
                return true;
            }
            if (X == SoftExtended(1)) {
                R.Value = Zero(false);
                return true;
            }
            return false;
        case ElementaryFunction::Sinh:
        case ElementaryFunction::Cosh:
            if (Magnitude > 14) {  // |X| > 16384
                R.Value = SoftExtended::Infinity(A.Negative && F == ElementaryFunction::Sinh);
                R.Faults = SoftOverflow;
                return true;
            }
            return false;
        case ElementaryFunction::Tanh:
            if (Magnitude > 6) {  // |X| >= 64: 1 - tanh |X| < 2 e^-128, far below half a place
                R.Value = SoftExtended(A.Negative ? -1 : 1);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace

ElementaryResult ExactElementary(ElementaryFunction F, SoftExtended X) {
    using Kind = SoftExtended::Kind;
    using EF = ElementaryFunction;
    ElementaryResult R;
    const Kind K = SoftExtended::KindOf(X);
    const bool Negative = X.Negative();
    if (K == Kind::Zero) {
        switch (F) {
            case EF::Exp:
            case EF::Cos:
            case EF::Cosh:
                R.Value = SoftExtended(1);
                break;
            case EF::Ln:
                R.Value = SoftExtended::Infinity(true);
                R.Faults = SoftZeroDivide;
                break;
            default:
                R.Value = X;  // the odd functions keep the zero's sign
        }
        return R;
    }
    if (K == Kind::Infinite) {
        switch (F) {
            case EF::Exp:
                R.Value = Negative ? Zero(false) : X;
                break;
            case EF::Ln:
            case EF::Sin:
            case EF::Cos:
            case EF::Tan:
                if (F == EF::Ln && !Negative) {
                    R.Value = X;
                } else {
                    R.Value = SoftExtended::DefaultNaN();
                    R.Faults = SoftInvalid;
                }
                break;
            case EF::Sinh:
                R.Value = X;
                break;
            case EF::Cosh:
                R.Value = SoftExtended::Infinity(false);
                break;
            case EF::Atan:
            case EF::Tanh:
                break;  // by the finite path's largest argument below
        }
        if (F != EF::Atan && F != EF::Tanh) return R;
        X = Negative ? -std::numeric_limits<SoftExtended>::max()
                     : std::numeric_limits<SoftExtended>::max();
    }
    const Argument A = Split(X);
    if (Known(F, A, X, R)) return R;
    // W = 160 leaves some ninety bits beyond the 64 kept once the bounds of the error have
    // taken theirs; a tie between neighbours closer than that needs more, each time twice as
    // many, up to what the table of 2/pi holds.
    Approximation Value;
    for (int W = 160; W <= 2048; W *= 2) {
        if (W == 320) ++Retries;
        if (Evaluate(F, A, W, Value) && Decide(Value, R.Value)) {
            if (SoftExtended::KindOf(R.Value) == Kind::Infinite) R.Faults = SoftOverflow;
            return R;
        }
    }
    // Not reached for any argument of the format; the nearest value to the last ball's centre.
    R.Value = RoundBig(Value.V.Negative, Value.V.Mag, Value.Exp2);
    return R;
}

unsigned long ExactElementaryRetries() {
    return Retries.load();
}
