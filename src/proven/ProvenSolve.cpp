#include "ProvenSolve.h"

#include <algorithm>
#include <numeric>

#include "Elementary.h"
#include "IntervalTaylor.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using Box = std::vector<Interval>;

// Row-major n x n matrices: of intervals, and of points (the orthogonal factor).
using IntervalMatrix = std::vector<Interval>;
using PointMatrix = std::vector<Extended>;

bool AllProven(const Box& B) {
    return std::all_of(B.begin(), B.end(), [](const Interval& I) { return I.Proven(); });
}

// A guess at a box a little larger than N: the Picard test decides whether it serves.
Box Inflated(const Box& N) {
    Box B(N.size());
    for (std::size_t I = 0; I < N.size(); ++I) {
        const Extended D =
            N[I].Width() / 8 + N[I].Magnitude() * Extended(1E-17L) + Extended(1E-300L);
        B[I] = {SubDown(N[I].Lo, D), AddUp(N[I].Hi, D)};
    }
    return B;
}

// Householder QR of M (n x n): Q, orthogonal up to the rounding (its inverse is enclosed apart).
PointMatrix OrthogonalFactor(PointMatrix M, std::size_t N) {
    PointMatrix Q(N * N, 0);
    for (std::size_t I = 0; I < N; ++I) Q[I * N + I] = 1;
    std::vector<Extended> V(N);
    for (std::size_t K = 0; K + 1 < N; ++K) {
        Extended Norm = 0;
        for (std::size_t I = K; I < N; ++I) Norm += M[I * N + K] * M[I * N + K];
        Norm = Sqrt(Norm);
        if (Norm == 0) continue;
        const Extended Alpha = M[K * N + K] > 0 ? -Norm : Norm;
        for (std::size_t I = 0; I < N; ++I) V[I] = I < K ? 0 : M[I * N + K];
        V[K] -= Alpha;
        Extended VV = 0;
        for (std::size_t I = K; I < N; ++I) VV += V[I] * V[I];
        if (VV == 0) continue;
        // M = (I - 2 v v^T / v^T v) M, Q = Q (I - 2 v v^T / v^T v).
        for (std::size_t J = 0; J < N; ++J) {
            Extended D = 0;
            for (std::size_t I = K; I < N; ++I) D += V[I] * M[I * N + J];
            const Extended F = 2 * D / VV;
            for (std::size_t I = K; I < N; ++I) M[I * N + J] -= F * V[I];
        }
        for (std::size_t I = 0; I < N; ++I) {
            Extended D = 0;
            for (std::size_t J = K; J < N; ++J) D += Q[I * N + J] * V[J];
            const Extended F = 2 * D / VV;
            for (std::size_t J = K; J < N; ++J) Q[I * N + J] -= F * V[J];
        }
    }
    return Q;
}

// An enclosure of Q^-1: (Q^T Q)^-1 Q^T with Q^T Q = I - E, E tiny, and every entry of
// (I - E)^-1 - I within e / (1 - e) of zero, e the maximum row sum of |E| (rounded up).
bool EncloseInverseHeld(const PointMatrix& Q, std::size_t N, IntervalMatrix& Inverse) {
    Extended E = 0;
    for (std::size_t I = 0; I < N; ++I) {
        Extended Row = 0;
        for (std::size_t J = 0; J < N; ++J) {
            Interval S = 0;
            for (std::size_t K = 0; K < N; ++K)
                S += Interval(Q[K * N + I]) * Interval(Q[K * N + J]);
            const Interval Off = Interval(I == J ? Extended(1) : Extended(0)) - S;
            Row = AddUp(Row, Off.Magnitude());
        }
        E = Max(E, Row);
    }
    if (!(E < Extended(0.5L))) return false;
    const Extended D = DivUp(E, SubDown(1, E));
    Inverse.assign(N * N, 0);
    for (std::size_t I = 0; I < N; ++I)
        for (std::size_t J = 0; J < N; ++J) {
            Interval S = 0;
            for (std::size_t K = 0; K < N; ++K) {
                const Interval Factor =
                    Interval(I == K ? Extended(1) : Extended(0)) + Interval(-D, D);
                S += Factor * Interval(Q[J * N + K]);  // (Q^T)_KJ = Q_JK
            }
            Inverse[I * N + J] = S;
        }
    return true;
}

// Interval arithmetic and directed operations only: under one hold of the rounding.
bool EncloseInverse(const PointMatrix& Q, std::size_t N, IntervalMatrix& Inverse) {
    bool Done = false;
    UnderUpwardRounding([&] { Done = EncloseInverseHeld(Q, N, Inverse); });
    return Done;
}

class Stepper {
public:
    Stepper(const TaylorTape& Tape, const ProvenSettings& Settings)
        : N_(Tape.Equations()),
          P_(Settings.Order),
          Q_(Settings.JacobianOrder < Settings.Order ? Settings.JacobianOrder : Settings.Order),
          Settings_(Settings),
          Field_(Tape, 1),
          Point_(Tape, Q_),
          Tail_(Tape, Settings.Order),
          Remainder_(Tape, Settings.Order + 1),
          Slopes_(Tape, Q_),
          K_(std::clamp(Settings.EnclosureOrder, 1, Settings.Order)),
          High_(Tape, K_) {}

    void Start(const Box& Y0) {
        Box_ = Y0;
        Centre_.resize(N_);
        Offset_.resize(N_);
        Basis_.assign(N_ * N_, 0);
        for (std::size_t I = 0; I < N_; ++I) {
            Centre_[I] = Y0[I].Mid();
            Offset_[I] = Y0[I] - Interval(Centre_[I]);
            Basis_[I * N_ + I] = 1;
        }
    }

    const Box& Current() const { return Box_; }

    // The a-priori box of the step from the current box at X0 to X1 (the coefficients it reads
    // first, as the stepper's run takes them).
    bool Apriori(Extended X0, Extended X1, Box& B) {
        SuggestedStep(X0);
        ProvenStop Why;
        return Enclose(Interval{X0, X1}, Interval(0, SubUp(X1, X0)), B, Why);
    }
    // By how much to shorten a step the last call of Step refused: a half, unless its
    // remainder told better.
    Extended Shrink() const { return Shrink_; }

    // The step the coefficients of the box's series suggest (the terms of order above Q of the
    // step, kept for it, Step).
    Extended SuggestedStep(Extended X) {
        const std::size_t W = static_cast<std::size_t>(P_) + 1;
        Coefficients_.resize(N_ * W);
        Tail_.Coefficients(Interval(X), Box_.data(), P_, Coefficients_.data());
        Extended Scale = 1;
        for (std::size_t I = 0; I < N_; ++I) Scale = Max(Scale, Abs(Centre_[I]));
        const Extended Tolerance = Settings_.StepTolerance * Scale;
        Extended H = std::numeric_limits<Extended>::infinity();
        for (const int K : {P_ - 1, P_}) {
            Extended Norm = 0;
            for (std::size_t I = 0; I < N_; ++I)
                Norm = Max(Norm, Coefficients_[I * W + static_cast<std::size_t>(K)].Magnitude());
            if (Norm > 0 && IsFinite(Norm))
                H = std::min(H, RoundedExp(RoundedLn(Tolerance / Norm) / Extended(K)));
        }
        return H;
    }

    // One step from X0 to X1; false (and Why) when it cannot be taken.
    // Unless Insist, a step whose remainder is wider than the truncation aimed at is refused
    // too (the coefficient over the a-priori box can be far larger than at the centre), so
    // that a shorter one is tried.
    // The boxes at the points Inside (increasing, strictly between X0 and X1) come from the
    // same series (Within, below) into Boxes.
    bool Step(Extended X0, Extended X1, ProvenStop& Why, bool Insist,
              const std::vector<Extended>& Inside, std::vector<Box>& Boxes) {
        Shrink_ = Extended(0.5L);
        const Interval H{SubDown(X1, X0), SubUp(X1, X0)};
        const Interval Span{X0, X1};
        Box B;
        if (!Enclose(Span, Interval(0, H.Hi), B, Why)) return false;
        Why = ProvenStop::Undefined;
        const std::size_t W = static_cast<std::size_t>(P_) + 1;

        // The Lagrange remainder over the a-priori box.
        Box Tr(N_ * (W + 1));
        Remainder_.Coefficients(Span, B.data(), P_ + 1, Tr.data());
        const Interval HP = IntervalPower(H, P_ + 1);
        // The Taylor polynomial: its terms up to order Q at the centre (their change over the box
        // is the Jacobian's below), those above over the whole box (SuggestedStep computed them
        // at X0), small enough by the step's choice that their spread over it hardly counts.
        const std::size_t WQ = static_cast<std::size_t>(Q_) + 1;
        Box Centred(N_ * WQ);
        {
            Box Y(N_);
            for (std::size_t I = 0; I < N_; ++I) Y[I] = Centre_[I];
            Point_.Coefficients(Interval(X0), Y.data(), Q_, Centred.data());
        }
        const Interval HQ = IntervalPower(H, Q_ + 1);
        Box S(N_);
        Extended Scale = 1;
        for (std::size_t I = 0; I < N_; ++I) Scale = Max(Scale, Abs(Centre_[I]));
        const Extended Accepted = Settings_.StepTolerance * Extended(100) * Scale;
        // The sums below (and those of the Jacobian and the propagation) are interval
        // arithmetic alone, under one hold of the rounding each; the points they need (the
        // midpoints, to nearest) are taken outside it.
        bool Refused = false;
        Extended Largest = 0;  // the largest remainder seen
        UnderUpwardRounding([&] {
            for (std::size_t I = 0; I < N_ && !Refused; ++I) {
                const Interval Z = PolynomialAt(I, H, HQ, Centred);
                const Interval R = Tr[I * (W + 1) + W] * HP;
                if (!R.Proven()) {
                    Refused = true;
                } else {
                    Largest = Max(Largest, R.Magnitude());
                    if (!Insist && !(R.Magnitude() <= Accepted)) {
                        Why = ProvenStop::NoEnclosure;
                        Refused = true;
                    }
                }
                S[I] = Z + R;
            }
        });
        if (Refused && Why == ProvenStop::NoEnclosure && Largest > 0 && IsFinite(Largest)) {
            // The remainder grows as h^(p+1) (and its box with h): the step that would meet the
            // aim, a little shorter, between a sixteenth and nine tenths of this one.
            const Extended Ratio = RoundedExp(RoundedLn(Accepted / Largest) / Extended(P_ + 1));
            Shrink_ = std::clamp(Ratio * Extended(0.9L), Extended(0.0625L), Extended(0.9L));
        }
        if (Refused || !AllProven(S)) return false;

        // The Jacobian of the Taylor map's terms up to order Q over the box at X0.
        std::vector<IntervalGradient> G0(N_), Tg(N_ * WQ);
        for (std::size_t I = 0; I < N_; ++I) {
            G0[I].Value = Box_[I];
            G0[I].N = N_;
            G0[I].Slope[I] = 1;
        }
        Slopes_.Coefficients(IntervalGradient{Interval(X0), {}, 0}, G0.data(), Q_, Tg.data());
        IntervalMatrix Cm;
        Box Direct(N_);
        UnderUpwardRounding([&] {
            // C = J A, the offset's image; the box directly: S + C r.
            Cm = OffsetImage(Tg, H);
            for (std::size_t I = 0; I < N_; ++I) {
                Interval Z = S[I];
                for (std::size_t C = 0; C < N_; ++C) Z += Cm[I * N_ + C] * Offset_[C];
                Direct[I] = Z;
            }
        });
        if (!AllProven(Direct)) return false;
        Boxes.assign(Inside.size(), Box(N_));
        for (std::size_t K = 0; K < Inside.size(); ++K) {
            const Interval T{SubDown(Inside[K], X0), SubUp(Inside[K], X0)};
            if (!Within(T, Tr, Centred, Tg, Boxes[K])) {
                Why = ProvenStop::NoEnclosure;
                return false;
            }
        }
        PointMatrix M(N_ * N_);
        for (std::size_t I = 0; I < N_ * N_; ++I) M[I] = Cm[I].Mid();

        // Lohner: the new basis from the QR factorisation of mid(C), its columns taken
        // longest edge first.
        std::vector<std::size_t> Order(N_);
        std::iota(Order.begin(), Order.end(), std::size_t{0});
        std::vector<Extended> Edge(N_);
        for (std::size_t C = 0; C < N_; ++C) {
            Extended Norm = 0;
            for (std::size_t I = 0; I < N_; ++I) Norm += M[I * N_ + C] * M[I * N_ + C];
            Edge[C] = Sqrt(Norm) * Offset_[C].Width();
        }
        std::stable_sort(Order.begin(), Order.end(),
                         [&](std::size_t A, std::size_t B) { return Edge[A] > Edge[B]; });
        PointMatrix Sorted(N_ * N_);
        for (std::size_t I = 0; I < N_; ++I)
            for (std::size_t C = 0; C < N_; ++C) Sorted[I * N_ + C] = M[I * N_ + Order[C]];
        const PointMatrix Q = OrthogonalFactor(Sorted, N_);
        IntervalMatrix QInverse;
        std::vector<Extended> Centre(N_);
        Box Offset(N_), Lohner(N_);
        if (EncloseInverse(Q, N_, QInverse)) {
            for (std::size_t I = 0; I < N_; ++I) Centre[I] = S[I].Mid();
            UnderUpwardRounding([&] {
                Box Residual(N_);
                for (std::size_t I = 0; I < N_; ++I) Residual[I] = S[I] - Interval(Centre[I]);
                for (std::size_t I = 0; I < N_; ++I) {
                    Interval Z = 0;
                    for (std::size_t C = 0; C < N_; ++C) {
                        Interval QC = 0;  // (Q^-1 C)_IC
                        for (std::size_t K = 0; K < N_; ++K)
                            QC += QInverse[I * N_ + K] * Cm[K * N_ + C];
                        Z += QC * Offset_[C];
                    }
                    for (std::size_t K = 0; K < N_; ++K) Z += QInverse[I * N_ + K] * Residual[K];
                    Offset[I] = Z;
                }
                for (std::size_t I = 0; I < N_; ++I) {
                    Interval Z = Centre[I];
                    for (std::size_t C = 0; C < N_; ++C) Z += Interval(Q[I * N_ + C]) * Offset[C];
                    Lohner[I] = Intersect(Z, Direct[I]);
                }
            });
        }
        if (QInverse.empty() || !AllProven(Lohner)) {
            // No usable basis: the direct box, carried as itself.
            Start(Direct);
            return true;
        }
        Centre_ = Centre;
        Basis_ = Q;
        Offset_ = Offset;
        Box_ = Lohner;
        return true;
    }

private:
    // Under the held rounding: the step's Taylor polynomial of variable I at T, without its
    // remainder: the terms up to order Q at the centre (Centred), those above over the whole
    // box (Coefficients_); TQ is T^(Q+1).
    Interval PolynomialAt(std::size_t I, const Interval& T, const Interval& TQ,
                          const Box& Centred) const {
        const std::size_t W = static_cast<std::size_t>(P_) + 1;
        const std::size_t WQ = static_cast<std::size_t>(Q_) + 1;
        Interval Tail = 0;
        for (std::size_t K = W; K-- > WQ;) Tail = Tail * T + Coefficients_[I * W + K];
        Interval Z = Centred[I * WQ + WQ - 1];
        for (std::size_t K = WQ - 1; K-- > 0;) Z = Z * T + Centred[I * WQ + K];
        return Z + Tail * TQ;
    }

    // Under the held rounding: C = J A, the image of the offset's basis by the Jacobian J at T
    // of the Taylor map's terms up to order Q over the box (their series Tg).
    IntervalMatrix OffsetImage(const std::vector<IntervalGradient>& Tg, const Interval& T) const {
        const std::size_t WQ = static_cast<std::size_t>(Q_) + 1;
        IntervalMatrix J(N_ * N_), Cm(N_ * N_);
        for (std::size_t I = 0; I < N_; ++I)
            for (std::size_t C = 0; C < N_; ++C) {
                Interval Z = Tg[I * WQ + WQ - 1].Slope[C];
                for (std::size_t K = WQ - 1; K-- > 0;) Z = Z * T + Tg[I * WQ + K].Slope[C];
                J[I * N_ + C] = Z;
            }
        for (std::size_t I = 0; I < N_; ++I)
            for (std::size_t C = 0; C < N_; ++C) {
                Interval Z = 0;
                for (std::size_t K = 0; K < N_; ++K)
                    Z += J[I * N_ + K] * Interval(Basis_[K * N_ + C]);
                Cm[I * N_ + C] = Z;
            }
        return Cm;
    }

    // The box at X0 + T, T within the step [0, h] (the a-priori box and the remainder's
    // coefficient hold for every point of it): the step's Taylor polynomial, remainder and
    // Jacobian at T in place of h, and the offset's image taken directly, S + C r, as at the
    // step's end. The series are the step's own, so an output point inside a step costs no
    // step of its own.
    bool Within(const Interval& T, const Box& Tr, const Box& Centred,
                const std::vector<IntervalGradient>& Tg, Box& Out) const {
        const std::size_t W = static_cast<std::size_t>(P_) + 1;
        const Interval TP = IntervalPower(T, P_ + 1), TQ = IntervalPower(T, Q_ + 1);
        UnderUpwardRounding([&] {
            const IntervalMatrix Cm = OffsetImage(Tg, T);
            for (std::size_t I = 0; I < N_; ++I) {
                Interval Z = PolynomialAt(I, T, TQ, Centred) + Tr[I * (W + 1) + W] * TP;
                for (std::size_t C = 0; C < N_; ++C) Z += Cm[I * N_ + C] * Offset_[C];
                Out[I] = Z;
            }
        });
        return AllProven(Out);
    }

    // The a-priori enclosure B of the solution over Span: of the first order, Y + [0, h]
    // f(Span, B) within B; of a higher order by EncloseHigh (the coefficients of SuggestedStep
    // at this step's x0, which the stepper computes before every step it tries).
    bool Enclose(const Interval& Span, const Interval& H0, Box& B, ProvenStop& Why) {
        Box F(N_), N(N_);
        // Undefined already at the start of the step: no shorter step helps.
        Why = ProvenStop::Undefined;
        if (!Field(Interval(Span.Lo), Box_, F)) return false;
        Why = ProvenStop::NoEnclosure;
        if (K_ > 1) return EncloseHigh(Span, H0, B);
        if (!Field(Span, Box_, F)) return false;
        for (std::size_t I = 0; I < N_; ++I) N[I] = Box_[I] + H0 * F[I];
        B = Inflated(N);
        for (int Try = 0; Try < 8; ++Try) {
            if (!Field(Span, B, F)) return false;
            bool Inside = true;
            for (std::size_t I = 0; I < N_; ++I) {
                N[I] = Box_[I] + H0 * F[I];
                Inside = Inside && N[I].Proven() && N[I].Within(B[I]);
            }
            if (Inside) {
                B = N;
                return true;
            }
            if (!AllProven(N)) return false;
            B = Inflated(N);
        }
        return false;
    }

    // Of order K: the Taylor polynomial of order K - 1 of the box at x0 over [0, h] (its
    // coefficients from SuggestedStep) plus [0, h]^K times the K-th coefficient over Span and
    // a candidate box; where that lies within the candidate, the solution exists over the step
    // and stays within it, and so within the sum itself.
    bool EncloseHigh(const Interval& Span, const Interval& H0, Box& B) {
        const std::size_t W = static_cast<std::size_t>(P_) + 1;
        const std::size_t WK = static_cast<std::size_t>(K_) + 1;
        Box Poly(N_), N(N_), Hk(WK);
        Hk[0] = 1;
        for (std::size_t J = 1; J < WK; ++J) Hk[J] = Hk[J - 1] * H0;
        for (std::size_t I = 0; I < N_; ++I) {
            Interval Z = Box_[I];
            for (std::size_t J = 1; J + 1 < WK; ++J) Z += Hk[J] * Coefficients_[I * W + J];
            Poly[I] = Z;
        }
        HighOut_.resize(N_ * WK);
        const auto Sum = [&](const Box& Y) {
            High_.Coefficients(Span, Y.data(), K_, HighOut_.data());
            for (std::size_t I = 0; I < N_; ++I)
                N[I] = Poly[I] + Hk[WK - 1] * HighOut_[I * WK + WK - 1];
            return AllProven(N);
        };
        if (!Sum(Box_)) return false;
        B = Inflated(N);
        for (int Try = 0; Try < 8; ++Try) {
            if (!Sum(B)) return false;
            bool Inside = true;
            for (std::size_t I = 0; I < N_; ++I) Inside = Inside && N[I].Within(B[I]);
            if (Inside) {
                B = N;
                return true;
            }
            B = Inflated(N);
        }
        return false;
    }

    bool Field(const Interval& Span, const Box& Y, Box& F) {
        FieldOut_.resize(N_ * 2);
        Field_.Coefficients(Span, Y.data(), 1, FieldOut_.data());
        for (std::size_t I = 0; I < N_; ++I) F[I] = FieldOut_[I * 2 + 1];
        return AllProven(F);
    }

    std::size_t N_;
    int P_, Q_;
    ProvenSettings Settings_;
    TaylorSeries<Interval> Field_, Point_, Tail_, Remainder_;
    TaylorSeries<IntervalGradient> Slopes_;
    int K_;
    TaylorSeries<Interval> High_;
    Box HighOut_;
    Box FieldOut_, Coefficients_;
    // The enclosure at the current x: Centre + Basis Offset, and Box (within it).
    std::vector<Extended> Centre_;
    PointMatrix Basis_;
    Box Offset_, Box_;
    Extended Shrink_ = Extended(0.5L);
};

bool TooWide(const Box& B, Extended Limit) {
    for (const Interval& I : B)
        if (!(I.Width() <= Limit * Max(Extended(1), I.Magnitude()))) return true;
    return false;
}

}  // namespace

bool AprioriBox(const TaylorTape& Tape, Extended X0, const std::vector<Interval>& Y0, Extended H,
                const ProvenSettings& Settings, std::vector<Interval>& B) {
    Stepper S(Tape, Settings);
    S.Start(Y0);
    return S.Apriori(X0, X0 + H, B);
}

ProvenSolution SolveProven(const TaylorTape& Tape, Extended X0, const std::vector<Interval>& Y0,
                           const std::vector<Extended>& Points, const ProvenSettings& Settings,
                           std::size_t MaxSteps, const std::function<void(Extended X)>& Poll) {
    ProvenSolution Out;
    Stepper S(Tape, Settings);
    S.Start(Y0);
    Extended X = X0;
    const auto StopAt = [&](ProvenStop Why) {
        Out.Stop = Why;
        Out.LostFrom = X;
        return Out;
    };
    if (!AllProven(Y0)) return StopAt(ProvenStop::Undefined);
    // The over-estimate of the remainder on the a-priori box makes the step the coefficients
    // suggest too long, by a factor that changes slowly along the run: the first try of a step
    // is the suggested one times the fraction that served the step before (a little more, so
    // that it can grow back), which spares most of the refused tries.
    Extended Fraction = 1;
    // Steps run through the output points, each point inside a step boxed from that step's
    // series (Stepper::Within); only the last point ends a step where it lies.
    std::size_t Next = 0;  // the first point not yet boxed
    std::vector<Extended> Inside;
    std::vector<Box> InsideBoxes;
    while (Next < Points.size()) {
        const Extended Target = Points.back();
        if (Out.Steps == MaxSteps) return StopAt(ProvenStop::NoEnclosure);
        const Extended Suggested = S.SuggestedStep(X);
        Extended H = Suggested * Fraction;
        const Extended Left = Target - X;
        const Extended Smallest = (Points[Next] - X) * Extended(0x1p-40L);
        ProvenStop Why = ProvenStop::NoEnclosure;
        bool Done = false;
        for (int Halving = 0; Halving <= Settings.Halvings && !Done; ++Halving) {
            if (!(H > Smallest) && Halving > 0) break;
            const Extended X1 = H >= Left ? Target : X + H;
            if (!(X1 > X)) break;
            Inside.clear();
            for (std::size_t K = Next; K < Points.size() && Points[K] < X1; ++K)
                Inside.push_back(Points[K]);
            // The last step tried takes its remainder as it is.
            const bool Last = Halving == Settings.Halvings || !(H / 2 > Smallest);
            Done = S.Step(X, X1, Why, Last, Inside, InsideBoxes);
            if (Done) {
                // A step cut short by the last point says nothing of the fraction, nor does
                // one where the series suggested no length (its last coefficients zero, as
                // about a point box on a rest state): a fraction of 0 would make every later
                // try infinity times 0.
                if (H < Left && IsFinite(Suggested))
                    Fraction = std::min(Extended(1), H / Suggested * Extended(1.05L));
                X = X1;
            } else {
                if (Why != ProvenStop::NoEnclosure) return StopAt(Why);
                H = std::min(H, Left) * S.Shrink();
            }
        }
        if (!Done) return StopAt(Why);
        ++Out.Steps;
        for (std::size_t K = 0; K < Inside.size(); ++K, ++Next) {
            if (TooWide(InsideBoxes[K], Settings.MaxWidth)) {
                Out.Stop = ProvenStop::TooWide;
                Out.LostFrom = Inside[K];
                return Out;
            }
            Out.Boxes.push_back(InsideBoxes[K]);
        }
        if (TooWide(S.Current(), Settings.MaxWidth)) return StopAt(ProvenStop::TooWide);
        for (; Next < Points.size() && Points[Next] == X; ++Next) Out.Boxes.push_back(S.Current());
        if (Poll) Poll(X);
    }
    return Out;
}

QUORVANE_EXTENDED_NAMESPACE_END
