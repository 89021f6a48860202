// The Go! run without the window, over the 101 intervals: how each kind of input ends, and that
// the lines before a stop are those of an ordinary run.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DecimalSeparator.h"
#include "SeparatorTesting.h"
#include "Errors.h"
#include "GoRun.h"
#include "TextToReal.h"

namespace {

enum class End { Complete, Stalled, Overflow, Refused, NotANumber };

struct GoCase {
    const char* Name;
    const char* Eps;
    const char* HMin;
    End Expected;
    int Lines;            // intervals written before the end
    const char* Message;  // a part of the error's message, or null
};

[[maybe_unused]] void PrintTo(const GoCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

struct Outcome {
    End Ended = End::Complete;
    std::string Message;
    std::vector<SystemState> States;  // after each interval written
    std::uint64_t Passes = 0;
};

Outcome RunGo(const std::string& Eps, const std::string& HMin) {
    Outcome Out;
    PassWatch Watch;
    try {
        GoRun(Eps, HMin, Watch, [&](int N, const SystemState& S) {
            EXPECT_EQ(N, int(Out.States.size()) + 1);
            Out.States.push_back(S);
        });
    } catch (const EStalled& E) {
        Out.Ended = End::Stalled;
        Out.Message = E.Message();
    } catch (const EOverflow& E) {
        Out.Ended = End::Overflow;
        Out.Message = E.Message();
    } catch (const ENeverEnds& E) {
        Out.Ended = End::Refused;
        Out.Message = E.Message();
    } catch (const EConvertError& E) {
        Out.Ended = End::NotANumber;
        Out.Message = E.Message();
    }
    Out.Passes = Watch.Passes;
    return Out;
}

bool SameBits(const SystemState& A, const SystemState& B) {
    return std::memcmp(&A.Y, &B.Y, 10) == 0 && std::memcmp(&A.Z, &B.Z, 10) == 0 &&
           std::memcmp(&A.W, &B.W, 10) == 0;
}

class GoRunEnds : public ::testing::TestWithParam<GoCase> {
    SeparatorInForce Comma_{','};
};

TEST_P(GoRunEnds, AsExpectedWithTheLinesOfAnOrdinaryRunBefore) {
    const GoCase& C = GetParam();
    const Outcome Out = RunGo(C.Eps, C.HMin);
    EXPECT_EQ(Out.Ended, C.Expected) << Out.Message;
    ASSERT_EQ(int(Out.States.size()), C.Lines);
    if (C.Message) {
        EXPECT_NE(Out.Message.find(C.Message), std::string::npos) << Out.Message;
    }
    // A stall is noticed within the limit of standing still, not after a budget of the run.
    if (C.Expected == End::Stalled) {
        EXPECT_LT(Out.Passes, 25 * StallPassLimit);
    }

    // Each interval written is what the plain integrator gives from the same start.
    if (C.Lines == 0) return;
    const Extended Eps = TextToReal(C.Eps), HMin = TextToReal(C.HMin);
    SystemState Plain = InitialState;
    for (int i = 0; i < C.Lines; ++i) {
        SolveInterval(i, i + 1, Plain, HMin, Eps);
        ASSERT_TRUE(SameBits(Plain, Out.States[i])) << "interval " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GoRunEnds,
    ::testing::Values(
        GoCase{"Defaults", "0,000001", "0,001", End::Complete, 101, nullptr},
        GoCase{"CoarseAccuracyNoMinimumStep", "0,01", "0", End::Stalled, 1, "[1; 2]"},
        GoCase{"FinerAccuracyNoMinimumStep", "0,001", "0", End::Stalled, 3, "[3; 4]"},
        GoCase{"CoarsestAccuracyNoMinimumStep", "0,1", "0", End::Stalled, 2,
               "x = 3. Задайте больший мин. шаг"},
        GoCase{"MinimumStepLostNear61", "0,00001", "1E-18", End::Stalled, 60, "[60; 61]"},
        GoCase{"MinimumStepTooLargeOverflows", "0,000001", "0,05", End::Overflow, 21,
               "Floating point overflow"},
        GoCase{"NoAccuracyCoarseStep", "0", "0,01", End::Complete, 101, nullptr},
        GoCase{"BothZeroRefused", "0", "0", End::Refused, 0, nullptr},
        GoCase{"StepLostRefused", "0", "1E-30", End::Refused, 0, nullptr},
        GoCase{"AccuracyNotANumber", "0.000001", "x", End::NotANumber, 0, "'0.000001'"},
        GoCase{"MinimumStepNotANumber", "0,000001", "", End::NotANumber, 0, "''"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(GoRunSlow, FineAccuracyWithASmallMinimumStepEndsWithEveryLine) {
    // About 16.5 million passes, a few seconds: a run that long still ends with every line.
    const SeparatorInForce Comma(',');
    const Outcome Out = RunGo("0,000001", "0,000005");
    EXPECT_EQ(Out.Ended, End::Complete) << Out.Message;
    ASSERT_EQ(Out.States.size(), 101u);
    EXPECT_EQ(Out.Passes, 16549280u);
}

}  // namespace
