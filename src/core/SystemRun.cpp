#include "SystemRun.h"

#include <algorithm>
#include <memory>

#include "MirroredSystem.h"
#include "RealToText.h"
#include "SystemFault.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// Output points that the extended format cannot tell apart from x0 or from the point before
// give intervals of no length, and a first step lost in x passes that move the state but not x.
void RefuseCoincidingPoints(const SolveSettings& S) {
    Extended Before = S.X0;
    const bool Backwards = RunsBackwards(S.X0, S.Points);
    for (const Extended P : S.Points) {
        if (!(Backwards ? P < Before : P > Before))
            throw ENeverEnds("Точка вывода x = " + RealToText(P) +
                             (Backwards ? " не меньше" : " не больше") +
                             " предыдущей (x = " + RealToText(Before) +
                             ") в 80-битном формате: при таком x шаг вывода слишком мал");
        // The first step of every interval is 0.1 cut to the interval: where it cannot move x,
        // passes would move the state and leave x where it is. Backwards, the mirrored run's
        // step in t = -x, the same numbers.
        Extended H = 0.1L;
        if (Backwards) {
            if (Before - H < P) H = Before - P;
        } else if (Before + H > P) {
            H = P - Before;
        }
        if (!(Backwards ? Before - H < Before : Before + H > Before))
            throw ENeverEnds("Шаг " + RealToText(Backwards ? -H : H) +
                             " не сдвигает x = " + RealToText(Before) +
                             " в 80-битном формате: при таком x шаг вывода слишком мал");
        Before = P;
    }
}

Extended LargestMagnitude(const Extended* State, std::size_t N) {
    Extended M = 1;
    for (std::size_t C = 0; C < N; ++C) {
        const Extended A = Abs(State[C]);
        if (A > M) M = A;
    }
    return M;
}

// The runaway rule of SystemRun.h, over the passes at the minimum step in a row.
class RunawayWatch {
public:
    explicit RunawayWatch(std::size_t N) : N_(N) {}
    void Passed(const PassRecord& P) {
        if (!P.AtMinimumStep) {
            InRow_ = 0;
            return;
        }
        const Extended Now = LargestMagnitude(P.State, N_);
        if (InRow_ == 0) First_ = Now;
        Last_ = Now;
        if (InRow_ % RunawayWindow == 0) {
            Base_ = Now;
            BaseX_ = P.X - P.Step;  // where the window's first pass started
        }
        ++InRow_;
        if (Now > Base_ * Extended(RunawayGrowth) && !(P.X - BaseX_ > Extended(RunawaySpan)))
            throw ERunaway(P.X);
    }

    // Whether the passes so far end in passes at the minimum step in a row over which the
    // largest magnitude grew more than StuckGrowth times.
    bool Stuck() const { return InRow_ > 0 && Last_ > First_ * Extended(StuckGrowth); }

private:
    std::size_t N_;
    std::uint64_t InRow_ = 0;
    Extended Base_ = 1, BaseX_ = 0;
    Extended First_ = 1, Last_ = 1;
};

// The run towards larger x, every point beyond the one before.
void RunForward(const CompiledSystem& F, const SolveSettings& Settings,
                const std::vector<Extended>& Initial, PassWatch& Watch, const PointSink& OnPoint,
                const StepSink& OnStep) {
    const std::size_t N = F.Size();
    Extended State[MaxComponents];
    std::copy(Initial.begin(), Initial.end(), State);
    if (OnStep) OnStep(PassRecord{Settings.X0, State, 0, false});
    RunawayWatch Runaway(N);
    // The runaway watch sees the passes at the minimum step only, at the cost of one call.
    const StepSink Steps = [&](const PassRecord& P) {
        Runaway.Passed(P);
        if (OnStep) OnStep(P);
    };
    Extended From = Settings.X0;
    IntervalStats Stats;
    for (std::size_t K = 0; K < Settings.Points.size(); ++K) {
        SolveSystemInterval(F, Settings, From, Settings.Points[K], State, Watch, Stats, Steps);
        // With eps = 0 every pass is at the minimum step by the user's choice: fixed steps.
        Stats.EndedStuckAtMinimumStep = Settings.Eps > 0 && Runaway.Stuck();
        OnPoint(K, Settings.Points[K], State, Stats);
        From = Settings.Points[K];
    }
}

IntervalStats MirroredStats(IntervalStats S) {
    S.SmallestStep = Mirror(S.SmallestStep);
    S.LargestStep = Mirror(S.LargestStep);
    S.ClosingStep = Mirror(S.ClosingStep);
    return S;
}

// The run towards smaller x: the forward run of the mirrored system in t = -x
// (MirroredSystem.h), everything it tells turned back into x: the points, the passes, the
// steps (negative), the poll and the errors.
void RunBackward(const CompiledSystem& F, const SolveSettings& Settings,
                 const std::vector<Extended>& Initial, PassWatch& Watch, const PointSink& OnPoint,
                 const StepSink& OnStep) {
    const MirroredSides Sides(F);
    // Made for this run; the mirror keeps a reference to F, the compiled system none of Sides.
    const CompiledSystem G(std::shared_ptr<const RightHandSides>(&Sides, [](const auto*) {}),
                           F.RunsMadeCode() ? MachineCode::WhereAvailable : MachineCode::None);
    SolveSettings InT = Settings;
    InT.X0 = -Settings.X0;
    InT.Points = Negated(Settings.Points);
    PassWatch W;
    // The caller's poll sees the passes counted so far (a study's budget reads them).
    if (Watch.Poll)
        W.Poll = [&](Extended T, Extended H) {
            Watch.Passes = W.Passes;
            Watch.Poll(Mirror(T), Mirror(H));
        };
    W.PollEvery = Watch.PollEvery;
    W.StallLimit = Watch.StallLimit;
    W.Passes = Watch.Passes;
    const PointSink Points = [&](std::size_t K, Extended T, const Extended* State,
                                 const IntervalStats& Stats) {
        OnPoint(K, Mirror(T), State, MirroredStats(Stats));
    };
    StepSink Steps;
    if (OnStep)
        Steps = [&](const PassRecord& P) {
            OnStep(PassRecord{Mirror(P.X), P.State, Mirror(P.Step), P.AtMinimumStep});
        };
    try {
        RunForward(G, InT, Initial, W, Points, Steps);
    } catch (const ESystemFault& Fault) {
        Watch.Passes = W.Passes;
        throw ESystemFault(Fault.Kind(), Mirror(Fault.X()), Fault.Equation(), Fault.Column());
    } catch (const ERunaway& Runaway) {
        Watch.Passes = W.Passes;
        throw ERunaway(Mirror(Runaway.X()));
    } catch (const EStalled& Stalled) {
        Watch.Passes = W.Passes;
        // The interval from its smaller end, as a forward one is shown.
        throw EStalled(Mirror(Stalled.X1()), Mirror(Stalled.X0()), Mirror(Stalled.X()),
                       Stalled.Advice());
    } catch (...) {
        Watch.Passes = W.Passes;
        throw;
    }
    Watch.Passes = W.Passes;
}

}  // namespace

void RefuseEndlessSystemRun(const SolveSettings& Settings) {
    if (Settings.Points.empty()) return;
    RefuseEndlessRun(Settings.Eps, Settings.HMin, Settings.X0, Settings.Points.back());
    RefuseCoincidingPoints(Settings);
}

void RunSystem(const CompiledSystem& F, const SolveSettings& Settings,
               const std::vector<Extended>& Initial, PassWatch& Watch, const PointSink& OnPoint,
               const StepSink& OnStep) {
    if (Settings.Points.empty()) return;
    RefuseEndlessSystemRun(Settings);
    if (RunsBackwards(Settings.X0, Settings.Points))
        RunBackward(F, Settings, Initial, Watch, OnPoint, OnStep);
    else
        RunForward(F, Settings, Initial, Watch, OnPoint, OnStep);
}

QUORVANE_EXTENDED_NAMESPACE_END
