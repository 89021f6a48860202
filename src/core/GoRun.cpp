#include "GoRun.h"

#include "TextToReal.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

void GoRun(const std::string& EpsText, const std::string& HMinText, PassWatch& Watch,
           const IntervalSink& OnInterval) {
    // The texts cannot change during a run, so one conversion stands for every interval.
    const Extended Eps = TextToReal(EpsText);
    const Extended HMin = TextToReal(HMinText);
    RefuseEndlessRun(Eps, HMin, 0, GoIntervals);

    SystemState State = InitialState;
    for (int i = 0; i < GoIntervals; ++i) {
        SolveInterval(i, i + 1, State, HMin, Eps, Watch);
        OnInterval(i + 1, State);
    }
}

QUORVANE_EXTENDED_NAMESPACE_END
