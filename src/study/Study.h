#pragma once
// The convergence study of a typed system over its output points:
//  - step: fixed steps h = 0.1, 0.05, ..., 0.1 / 2^10 (accuracy 0, minimum step h / 2, so that
//    every pass of full step h is accepted and none larger);
//  - eps: accuracies 1E-1 ... 1E-12 with a minimum step of 1E-12, far below the steps those
//    accuracies take: with none, the short closing pass of an interval stalls the run once the
//    tolerance falls below the rounding noise (about 1E-4 and smaller);
// each with both schemes; for each run the passes, the rejected passes and the largest error
// over all output points and components against the reference solution.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CompiledSystem.h"
#include "Reference.h"
#include "SystemSolve.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

enum class Sweep { Step, Eps };

struct StudyCase {
    Sweep Kind;
    Scheme Method;
    Extended Eps;
    Extended HMin;
};

inline constexpr long StudyEpsMinimumStepPower = 12;

// The 46 runs, in the order printed: the step sweep, then the accuracy sweep; within each,
// from-half then from-start.
std::vector<StudyCase> StudyCases();

// The case to start I-th of Count (I from 0): the longest runs (small steps, small
// accuracies) come last in each sweep, so taking cases from the end first keeps every thread
// (or the page's every worker) busy to the end, the longest started first.
inline std::size_t StudyCaseInTurn(std::size_t I, std::size_t Count) {
    return Count - 1 - I;
}

// A run that would need more passes than this is stopped: at the smaller accuracies the
// first-order scheme needs billions.
inline constexpr std::uint64_t StudyPassBudget = 2'000'000;

struct StudyResult {
    StudyCase Case;
    bool Finished = false;  // false: stopped by the budget, a stall or a fault (Failure)
    std::string Failure;
    std::uint64_t Passes = 0;
    std::uint64_t Rejected = 0;
    bool ErrorKnown = false;  // the reference could judge the largest error
    Extended MaxError = 0;
};

// What the caller of a study hears and says while it goes on, from any of its threads.
struct StudyWatch {
    // After each case, with the number of cases done so far; the calls never overlap.
    std::function<void(std::size_t Done)> CaseDone;
    // Once set, the case under way stops at its next poll (every few thousand passes) and
    // the study raises EAbort.
    const std::atomic<bool>* Cancel = nullptr;
};

// One study run of the system F from (X0, Initial) over Points, against Reference. A Cancel
// set stops it with EAbort.
StudyResult RunStudyCase(const CompiledSystem& F, Extended X0, const std::vector<Extended>& Initial,
                         const std::vector<Extended>& Points, const ReferenceSolution& Reference,
                         const StudyCase& Case, std::uint64_t PassBudget = StudyPassBudget,
                         const std::atomic<bool>* Cancel = nullptr);

// The threads a study may run on: as many processors as the process's CPU affinity lets it
// use (at least 1).
unsigned StudyThreads();

// Every case, on Threads threads (0: StudyThreads()), in the order of StudyCases, the one
// compiled system F shared by them all. Where fewer threads can be started than asked for
// (the system refuses their stacks), the study runs on those it got, at least the caller's.
std::vector<StudyResult> RunStudy(const CompiledSystem& F, Extended X0,
                                  const std::vector<Extended>& Initial,
                                  const std::vector<Extended>& Points,
                                  const ReferenceSolution& Reference, unsigned Threads = 0,
                                  std::uint64_t PassBudget = StudyPassBudget,
                                  const StudyWatch& Watch = {});

QUORVANE_EXTENDED_NAMESPACE_END
