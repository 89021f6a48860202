#pragma once
// The Taylor coefficients of the solution of y' = f(x, y) at a point, of order 0 ... p for every
// variable, by automatic differentiation of the right-hand sides' tape (TaylorTape.h): order by
// order, each node's k-th coefficient from the lower ones of its operands by the usual
// recurrences, and y_(k+1) = f_k / (k + 1). Every operation is rounded once, in the order
// written below, so that the same coefficient type gives the same bits on every path.
//
// Generic over the coefficient type T: the extended real for the reference solution
// (TaylorArithmetic<Extended>, below), an interval type for an enclosure. T must be copyable and
// default-constructible, and provide
//     T + T, T - T, T * T, T / T and -T, each rounded once (an interval: outwards),
// and a specialisation of TaylorArithmetic<T> with
//     static T FromReal(Extended V);        // a constant of the tape (an extended real) as T
// and, if T encloses, static T FromBounds(Extended Lo, Extended Hi): a constant whose true
//                                           // value lies within [Lo, Hi], where the tape has
//                                           // its bounds (TaylorTape::WithBounds)
//     static T FromInteger(int N);          // N exactly, |N| at most a few hundred
//     static T Times(const T& A, int N);    // A * N, N a small positive integer
//     static T Over(const T& A, int N);     // A / N, N a small positive integer
//     static T Exp(const T& A), Ln, Sin, Cos, Tan, Atan, Sinh, Cosh, Tanh, Sqrt, Abs;
//                                           // the order-0 terms: the language's functions of T
//     static T AbsSlope(const T& A);        // d|a|/da at A: -1 or +1 (what it is where A holds
//                                           // 0 is T's business: NaN for the extended real)
// and, if T wishes, static void Arithmetic(F Work): calls Work(), the orders above 0, where
// only the operations and Times and Over run (no function of the language), so that an
// interval type can hold its rounding once for all of them.
// The recurrences (a, b the operands' series, c the node's, k >= 1, sums over j ascending):
//   a + b, a - b, -a  termwise
//   a * b             c_k = sum_{j=0..k} a_j b_(k-j)            (a_0 b_k or a_k b_0 if one is fixed)
//   a * a             c_k = 2 (sum_{j<k-j} a_j a_(k-j)) + a_(k/2)^2, the last for an even k only
//   a / b             c_k = (a_k - sum_{j=1..k} b_j c_(k-j)) / b_0
//   exp a             c_k = (sum_{j=1..k} (j a_j) c_(k-j)) / k
//   ln a              c_k = (a_k - (sum_{j=1..k-1} (j c_j) a_(k-j)) / k) / a_0
//   sin a, cos a      s_k = (sum (j a_j) co_(k-j)) / k,  co_k = -((sum (j a_j) s_(k-j)) / k)
//   sinh a, cosh a    the same without the minus
//   tan a (u = 1+c^2) c_k = (sum_{j=1..k} (j a_j) u_(k-j)) / k,  u_k = the k-th of c * c
//   tanh a (u = 1-c^2) the same with u_k = -(the k-th of c * c)
//   atan a (u = 1+a^2) c_k = (a_k - (sum_{j=1..k-1} (j c_j) u_(k-j)) / k) / u_0
//   sqrt a            c_k = (a_k - sum_{j=1..k-1} c_j c_(k-j)) / (2 c_0), the sum by halves
//   |a|               c_k = a_k * AbsSlope(a_0)
// Order 0 is the right-hand sides' own evaluation, operation for operation: y_1 = f_0 / 1 has
// the bits of Evaluate.
#include <cstddef>
#include <limits>
#include <vector>

#include "Elementary.h"
#include "TaylorTape.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

template <class T>
struct TaylorArithmetic;

template <class T>
class TaylorSeries {
public:
    using Ops = TaylorArithmetic<T>;

    // For coefficients up to MaxOrder (at least 1). The tape is kept by reference.
    TaylorSeries(const TaylorTape& Tape, int MaxOrder)
        : Tape_(&Tape), Width_(static_cast<std::size_t>(MaxOrder) + 1) {
        const std::vector<TaylorNode>& Nodes = Tape.Nodes();
        std::vector<std::size_t> Companion(Nodes.size());
        std::size_t Slots = Nodes.size();
        for (std::size_t I = 0; I < Nodes.size(); ++I)
            Companion[I] = TaylorTape::HasCompanion(Nodes[I].Op) ? Slots++ : 0;
        Zero_ = Ops::FromInteger(0);
        One_ = Ops::FromInteger(1);
        // A fixed node's coefficients beyond order 0 stay the zeros they start as.
        Store_.assign(Slots * Width_, Zero_);
        const std::vector<ConstantBounds>& Bounds = Tape.Bounds();
        for (std::size_t I = 0; I < Tape.Constants().size(); ++I) {
            if constexpr (requires { Ops::FromBounds(Extended(), Extended()); }) {
                if (!Bounds.empty()) {
                    Constants_.push_back(Ops::FromBounds(Bounds[I].Lo, Bounds[I].Hi));
                    continue;
                }
            }
            Constants_.push_back(Ops::FromReal(Tape.Constants()[I]));
        }
        for (std::size_t I = 0; I < Nodes.size(); ++I) {
            const TaylorNode& N = Nodes[I];
            const Step S{N.Op,      N.Index,   Nodes[N.A].Fixed, Nodes[N.B].Fixed,  N.A == N.B,
                         Slot(N.A), Slot(N.B), Slot(I),          Slot(Companion[I])};
            First_.push_back(S);
            if (!N.Fixed || N.Op == TaylorOp::Store) Later_.push_back(S);
        }
    }
    // The steps point into the store, which a move keeps and a copy would not.
    TaylorSeries(const TaylorSeries&) = delete;
    TaylorSeries& operator=(const TaylorSeries&) = delete;
    TaylorSeries(TaylorSeries&&) noexcept = default;
    TaylorSeries& operator=(TaylorSeries&&) noexcept = default;

    int MaxOrder() const { return static_cast<int>(Width_) - 1; }

    // The coefficients of order 0 ... Order (at most MaxOrder) of every variable of the
    // solution through (X, Y0): Out[c * (Order + 1) + k] is y_c's k-th, the k-th derivative
    // over k!. Out[c * (Order + 1)] = Y0[c].
    void Coefficients(const T& X, const T* Y0, int Order, T* Out) {
        const std::size_t W = static_cast<std::size_t>(Order) + 1;
        for (std::size_t C = 0; C < Tape_->Equations(); ++C) Out[C * W] = Y0[C];
        if (Order < 1) return;
        Next(X, 0, W, Out);
        const auto Later = [&] {
            for (int K = 1; K < Order; ++K) Next(X, K, W, Out);
        };
        if constexpr (requires { Ops::Arithmetic(Later); })
            Ops::Arithmetic(Later);
        else
            Later();
    }

private:
    T* Slot(std::size_t I) { return Store_.data() + I * Width_; }

    // A node as the recurrences read it: its operands' series and its own, by address.
    struct Step {
        TaylorOp Op;
        std::uint32_t Index;
        bool FixedA, FixedB, Same;  // an operand fixed; both operands the same node
        const T *A, *B;
        T *C, *U;  // its own series, its companion's
    };

    // Every node's coefficient of order K, and from the stores y's of order K + 1.
    void Next(const T& X, int K, std::size_t W, T* Y) {
        const std::size_t Kk = static_cast<std::size_t>(K);
        for (const Step& N : K == 0 ? First_ : Later_) {
            const T* A = N.A;
            const T* B = N.B;
            T* C = N.C;
            T* U = N.U;
            switch (N.Op) {
                case TaylorOp::State:
                    C[Kk] = Y[N.Index * W + Kk];
                    break;
                case TaylorOp::X:
                    C[Kk] = K == 0 ? X : K == 1 ? One_ : Zero_;
                    break;
                case TaylorOp::Constant:
                    C[Kk] = Constants_[N.Index];
                    break;
                case TaylorOp::Add:
                    C[Kk] = A[Kk] + B[Kk];
                    break;
                case TaylorOp::Subtract:
                    C[Kk] = A[Kk] - B[Kk];
                    break;
                case TaylorOp::Negate:
                    C[Kk] = -A[Kk];
                    break;
                case TaylorOp::Multiply:
                    if (K == 0)
                        C[0] = A[0] * B[0];
                    else if (N.FixedA)
                        C[Kk] = A[0] * B[Kk];
                    else if (N.FixedB)
                        C[Kk] = A[Kk] * B[0];
                    else if (N.Same)
                        C[Kk] = Square(A, 0, Kk);
                    else
                        C[Kk] = Product(A, B, 0, Kk, Kk);
                    break;
                case TaylorOp::Divide:
                    if (K == 0)
                        C[0] = A[0] / B[0];
                    else if (N.FixedB)
                        C[Kk] = A[Kk] / B[0];
                    else
                        C[Kk] = (A[Kk] - Product(B, C, 1, Kk, Kk)) / B[0];
                    break;
                case TaylorOp::Abs:
                    if (K == 0) {
                        C[0] = Ops::Abs(A[0]);
                        U[0] = Ops::AbsSlope(A[0]);
                    } else {
                        C[Kk] = A[Kk] * U[0];
                    }
                    break;
                case TaylorOp::Exp:
                    C[Kk] = K == 0 ? Ops::Exp(A[0]) : Ops::Over(Weighted(A, C, 1, Kk, Kk), K);
                    break;
                case TaylorOp::Ln:
                    if (K == 0)
                        C[0] = Ops::Ln(A[0]);
                    else if (K == 1)
                        C[1] = A[1] / A[0];
                    else
                        C[Kk] = (A[Kk] - Ops::Over(Weighted(C, A, 1, Kk - 1, Kk), K)) / A[0];
                    break;
                case TaylorOp::Sin:
                case TaylorOp::Cos:
                case TaylorOp::Sinh:
                case TaylorOp::Cosh:
                    Circular(N.Op, A, C, U, K);
                    break;
                case TaylorOp::Tan:
                case TaylorOp::Tanh:
                    if (K == 0) {
                        C[0] = N.Op == TaylorOp::Tan ? Ops::Tan(A[0]) : Ops::Tanh(A[0]);
                        U[0] = N.Op == TaylorOp::Tan ? One_ + C[0] * C[0] : One_ - C[0] * C[0];
                    } else {
                        C[Kk] = Ops::Over(Weighted(A, U, 1, Kk, Kk), K);
                        const T Squared = Square(C, 0, Kk);
                        U[Kk] = N.Op == TaylorOp::Tan ? Squared : -Squared;
                    }
                    break;
                case TaylorOp::Atan:
                    if (K == 0) {
                        C[0] = Ops::Atan(A[0]);
                        U[0] = One_ + A[0] * A[0];
                    } else {
                        C[Kk] = K == 1
                                    ? A[1] / U[0]
                                    : (A[Kk] - Ops::Over(Weighted(C, U, 1, Kk - 1, Kk), K)) / U[0];
                        U[Kk] = Square(A, 0, Kk);
                    }
                    break;
                case TaylorOp::Sqrt:
                    if (K == 0)
                        C[0] = Ops::Sqrt(A[0]);
                    else if (K == 1)
                        C[1] = A[1] / Ops::Times(C[0], 2);
                    else
                        C[Kk] = (A[Kk] - Square(C, 1, Kk)) / Ops::Times(C[0], 2);
                    break;
                case TaylorOp::Store:
                    Y[N.Index * W + Kk + 1] = Ops::Over(A[Kk], K + 1);
                    break;
            }
        }
    }

    // sin/cos and sinh/cosh together: C the node's own series, U its companion.
    void Circular(TaylorOp Op, const T* A, T* C, T* U, int K) {
        const std::size_t Kk = static_cast<std::size_t>(K);
        if (K == 0) {
            switch (Op) {
                case TaylorOp::Sin:
                    C[0] = Ops::Sin(A[0]);
                    U[0] = Ops::Cos(A[0]);
                    break;
                case TaylorOp::Cos:
                    C[0] = Ops::Cos(A[0]);
                    U[0] = Ops::Sin(A[0]);
                    break;
                case TaylorOp::Sinh:
                    C[0] = Ops::Sinh(A[0]);
                    U[0] = Ops::Cosh(A[0]);
                    break;
                default:
                    C[0] = Ops::Cosh(A[0]);
                    U[0] = Ops::Sinh(A[0]);
                    break;
            }
            return;
        }
        // s' = a' co, co' = -a' s (circular); s' = a' ch, ch' = a' s (hyperbolic).
        const T FromU = Ops::Over(Weighted(A, U, 1, Kk, Kk), K);
        const T FromC = Ops::Over(Weighted(A, C, 1, Kk, Kk), K);
        switch (Op) {
            case TaylorOp::Sin:
                C[Kk] = FromU;
                U[Kk] = -FromC;
                break;
            case TaylorOp::Cos:
                C[Kk] = -FromU;
                U[Kk] = FromC;
                break;
            default:
                C[Kk] = FromU;
                U[Kk] = FromC;
                break;
        }
    }

    // sum_{j=From..Last} P_j Q_(K - j), j ascending; Weighted: of (j P_j) Q_(K - j). The range
    // is never empty.
    static T Product(const T* P, const T* Q, std::size_t From, std::size_t Last, std::size_t K) {
        T S = P[From] * Q[K - From];
        for (std::size_t J = From + 1; J <= Last; ++J) S = S + P[J] * Q[K - J];
        return S;
    }
    // sum_{j=From..K-From} P_j P_(K - j) taken by halves: twice the sum over j < K - j (j
    // ascending), plus P_(K/2)^2 for an even K. K - From >= From.
    static T Square(const T* P, std::size_t From, std::size_t K) {
        const std::size_t Middle = K % 2 == 0 ? K / 2 : K + 1;
        if (2 * From + 1 > K) return P[Middle] * P[Middle];  // the middle term alone
        T S = P[From] * P[K - From];
        for (std::size_t J = From + 1; 2 * J < K; ++J) S = S + P[J] * P[K - J];
        S = Ops::Times(S, 2);
        if (K % 2 == 0) S = S + P[Middle] * P[Middle];
        return S;
    }
    static T Weighted(const T* P, const T* Q, std::size_t From, std::size_t Last, std::size_t K) {
        T S = Ops::Times(P[From], static_cast<int>(From)) * Q[K - From];
        for (std::size_t J = From + 1; J <= Last; ++J)
            S = S + Ops::Times(P[J], static_cast<int>(J)) * Q[K - J];
        return S;
    }

    const TaylorTape* Tape_;
    std::size_t Width_;
    std::vector<T> Store_;             // [slot][order]: each node's series, then the companions'
    std::vector<Step> First_, Later_;  // every node; those that are not fixed
    std::vector<T> Constants_;
    T Zero_, One_;
};

// The extended real: the language's own functions (Functions.cpp), so that order 0 is the
// evaluation of the right-hand sides to the bit.
namespace taylor_detail {
inline Extended RealSqrt(Extended A) {
    return Sqrt(A);
}
inline Extended RealAbs(Extended A) {
    return Abs(A);
}
}  // namespace taylor_detail

template <>
struct TaylorArithmetic<Extended> {
    static Extended FromReal(Extended V) { return V; }
    static Extended FromInteger(int N) { return Extended(N); }
    static Extended Times(Extended A, int N) { return A * Extended(N); }
    static Extended Over(Extended A, int N) { return A / Extended(N); }
    static Extended Exp(Extended A) { return RoundedExp(A); }
    static Extended Ln(Extended A) { return RoundedLn(A); }
    static Extended Sin(Extended A) { return RoundedSin(A); }
    static Extended Cos(Extended A) { return RoundedCos(A); }
    static Extended Tan(Extended A) { return RoundedTan(A); }
    static Extended Atan(Extended A) { return RoundedAtan(A); }
    static Extended Sinh(Extended A) { return RoundedSinh(A); }
    static Extended Cosh(Extended A) { return RoundedCosh(A); }
    static Extended Tanh(Extended A) { return RoundedTanh(A); }
    static Extended Sqrt(Extended A) { return taylor_detail::RealSqrt(A); }
    static Extended Abs(Extended A) { return taylor_detail::RealAbs(A); }
    // |a| has no series where a is 0: NaN, which no step of the reference trusts.
    static Extended AbsSlope(Extended A) {
        if (A > Extended(0)) return Extended(1);
        if (A < Extended(0)) return Extended(-1);
        return std::numeric_limits<Extended>::quiet_NaN();
    }
};

QUORVANE_EXTENDED_NAMESPACE_END
