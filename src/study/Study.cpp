/*
 * Solves one system under a fixed list of settings and measures each run's largest deviation from
 * a reference solution. RunStudy shares the cases among threads through an atomic counter, and
 * RunStudyCase compares the states as the solver reports them. A run that fails or uses up its
 * pass budget still yields a result, with a failure text, while a cancel abandons the whole study
 * with EAbort.
 */
#include "Study.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "SystemRun.h"
#include "TextToReal.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

class EOverBudget : public Exception {
public:
    explicit EOverBudget(std::uint64_t Budget)
        : Exception("больше " + std::to_string(Budget) + " шагов") {}
};

}  // namespace

// Each scheme gets 11 steps with Eps 0, from 0.1 / 2 = 0.05 down to 0.1 / 2^11 (about 0.0000488),
// and 12 tolerances sharing one Floor: 2 x 11 + 2 x 12 = 46 cases.
std::vector<StudyCase> StudyCases() {
    std::vector<StudyCase> Cases;
    for (const Scheme M : {Scheme::FromHalf, Scheme::FromStart}) {
        Extended H = 0.1L;
        for (int K = 0; K <= 10; ++K, H = H / 2) Cases.push_back({Sweep::Step, M, 0, H / 2});
    }
    const Extended Floor = DecimalToReal(false, "1", -StudyEpsMinimumStepPower);
    for (const Scheme M : {Scheme::FromHalf, Scheme::FromStart})
        for (long K = 1; K <= 12; ++K)
            Cases.push_back({Sweep::Eps, M, DecimalToReal(false, "1", -K), Floor});
    return Cases;
}

StudyResult RunStudyCase(const CompiledSystem& F, Extended X0, const std::vector<Extended>& Initial,
                         const std::vector<Extended>& Points, const ReferenceSolution& Reference,
                         const StudyCase& Case, std::uint64_t PassBudget,
                         const std::atomic<bool>* Cancel) {
    StudyResult R;
    R.Case = Case;
    PassWatch Watch;
    // Often enough for a cancel to take well within a second.
    Watch.PollEvery = std::min<std::uint64_t>(Cancel ? 4096 : 65536, PassBudget);
    // The cancel is tested first, so a run both cancelled and over budget aborts the study instead
    // of being recorded as a failure. Capping PollEvery at PassBudget keeps a budget of 1000 from
    // waiting for pass 4096.
    Watch.Poll = [&Watch, PassBudget, Cancel](Extended, Extended) {
        if (Cancel && Cancel->load(std::memory_order_relaxed)) throw EAbort();
        if (Watch.Passes >= PassBudget) throw EOverBudget(PassBudget);
    };
    Extended Largest = 0;
    bool Judged = true, LargestJudged = true;
    try {
        RunSystem(F, {X0, Points, Case.Eps, Case.HMin, Case.Method}, Initial, Watch,
                  [&](std::size_t K, Extended, const Extended* State, const IntervalStats& S) {
                      R.Rejected += S.Rejected;
                      // Past the points the reference reached there is nothing to compare with, so
                      // the whole run's error counts as unknown.
                      if (K >= Reference.Reached) {
                          Judged = false;
                          return;
                      }
                      for (std::size_t C = 0; C < F.Size(); ++C) {
                          const Extended E = Abs(State[C] - Reference.Values[K][C]);
                          if (E > Largest) {
                              Largest = E;
                              // The reference's own uncertainty must lie well below it.
                              LargestJudged = !(Reference.Spread[K][C] * 10 > E);
                          }
                      }
                  });
        R.Finished = true;
    } catch (const EAbort&) {
        ClearFaults();
        throw;
    } catch (const std::exception& E) {
        R.Failure = E.what();
    }
    ClearFaults();
    R.Passes = Watch.Passes;
    R.MaxError = Largest;
    // With a largest error of 1e-6, a reference spread of 2e-7 at that component leaves it unknown
    // (2e-6 > 1e-6); one of 5e-8 does not.
    R.ErrorKnown = R.Finished && Judged && LargestJudged && IsFinite(Largest);
    return R;
}

unsigned StudyThreads() {
#if defined(__linux__)
    cpu_set_t Set;
    CPU_ZERO(&Set);
    // The affinity mask counts the processors this thread may use, which can be fewer than the
    // machine has.
    if (sched_getaffinity(0, sizeof Set, &Set) == 0) {
        const int Count = CPU_COUNT(&Set);
        if (Count > 0) return static_cast<unsigned>(Count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<StudyResult> RunStudy(const CompiledSystem& F, Extended X0,
                                  const std::vector<Extended>& Initial,
                                  const std::vector<Extended>& Points,
                                  const ReferenceSolution& Reference, unsigned Threads,
                                  std::uint64_t PassBudget, const StudyWatch& Watch) {
    const std::vector<StudyCase> Cases = StudyCases();
    std::vector<StudyResult> Results(Cases.size());
    if (Threads == 0) Threads = StudyThreads();
    Threads = std::min<unsigned>(Threads, static_cast<unsigned>(Cases.size()));
    std::atomic<std::size_t> Next{0};
    std::atomic<bool> Cancelled{false};
    std::mutex Told;  // one CaseDone at a time
    std::size_t Done = 0;
    const auto Work = [&] {
        InitFloatingPoint();
        for (std::size_t I; !Cancelled && (I = Next++) < Cases.size();) {
            // Workers write Results without a lock, which relies on StudyCaseInTurn giving a
            // different index for each turn.
            const std::size_t Index = StudyCaseInTurn(I, Cases.size());
            try {
                Results[Index] = RunStudyCase(F, X0, Initial, Points, Reference, Cases[Index],
                                              PassBudget, Watch.Cancel);
            } catch (const EAbort&) {
                // An exception leaving a thread's function would end the program, so the cancel
                // travels as a flag and is thrown again after the joins.
                Cancelled = true;
                return;
            }
            if (Watch.CaseDone) {
                const std::lock_guard<std::mutex> Lock(Told);
                Watch.CaseDone(++Done);
            }
        }
    };
    std::vector<std::thread> Pool;
    Pool.reserve(Threads);
    // A thread the system cannot start leaves its share of the cases to the others.
    try {
        // Counting starts at 1 because the calling thread takes cases too; if no helper starts, it
        // does them all.
        for (unsigned T = 1; T < Threads; ++T) Pool.emplace_back(Work);
    } catch (const std::exception&) {
    }
    Work();
    for (std::thread& T : Pool) T.join();
    if (Cancelled) throw EAbort();
    return Results;
}

QUORVANE_EXTENDED_NAMESPACE_END
