#include "SystemRun.h"

#include <algorithm>

#include "RealToText.h"
#include "SystemFault.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

// Output points that the extended format cannot tell apart from x0 or from the point before
// give intervals of no length, and a first step lost in x passes that move the state but not x.
void RefuseCoincidingPoints(const SolveSettings& S) {
    Extended Before = S.X0;
    for (const Extended P : S.Points) {
        if (!(P > Before))
            throw ENeverEnds("Точка вывода x = " + RealToText(P) +
                             " не больше предыдущей (x = " + RealToText(Before) +
                             ") в 80-битном формате: при таком x шаг вывода слишком мал");
        // The first step of every interval is 0.1 cut to the interval: where it cannot move x,
        // passes would move the state and leave x where it is.
        Extended H = 0.1L;
        if (Before + H > P) H = P - Before;
        if (!(Before + H > Before))
            throw ENeverEnds("Шаг " + RealToText(H) + " не сдвигает x = " + RealToText(Before) +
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
        if (InRow_ % RunawayWindow == 0) {
            Base_ = Now;
            BaseX_ = P.X - P.Step;  // where the window's first pass started
        }
        ++InRow_;
        if (Now > Base_ * Extended(RunawayGrowth) && !(P.X - BaseX_ > Extended(RunawaySpan)))
            throw ERunaway(P.X);
    }

private:
    std::size_t N_;
    std::uint64_t InRow_ = 0;
    Extended Base_ = 1, BaseX_ = 0;
};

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
        OnPoint(K, Settings.Points[K], State, Stats);
        From = Settings.Points[K];
    }
}

QUORVANE_EXTENDED_NAMESPACE_END
