/*
 * Carries a state through the output points in order, solving one interval at a time and reporting
 * each point reached.
 */
#include "SystemRun.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

void RunSystem(const RightHandSides& F, Scheme Method, Extended X0,
               const std::vector<Extended>& Initial, const std::vector<Extended>& Points,
               Extended Eps, Extended HMin, PassWatch& Watch, const PointSink& OnPoint) {
    if (Points.empty()) return;
    RefuseEndlessRun(Eps, HMin, X0, Points.back());
    Extended State[MaxComponents];
    std::copy(Initial.begin(), Initial.end(), State);
    Extended From = X0;
    IntervalStats Stats;
    for (std::size_t K = 0; K < Points.size(); ++K) {
        SolveSystemInterval(F, Method, From, Points[K], State, HMin, Eps, Watch, Stats);
        OnPoint(K, Points[K], State, Stats);
        // The next interval starts at the requested point; the x reached inside the solver is not
        // handed back.
        From = Points[K];
    }
}

QUORVANE_EXTENDED_NAMESPACE_END
