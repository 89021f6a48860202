// The own-system run every front end makes (OwnRun.h): x0's row before the output points, the
// rows as they come, a fault after the rows reached, the run cancelled from its poll; and the
// study through it, its cases counted as they end, cancelled, and the same one by one as on
// its threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "DecimalSeparator.h"
#include "Errors.h"
#include "OwnRun.h"
#include "SystemText.h"

namespace {

OwnPlan PlanOf(const std::string& Text) {
    OwnPlan P;
    P.System = ReadSystem(Text);
    P.Settings = SettingsOf(P.System);
    P.Points = OutputPoints(P.Settings);
    return P;
}

struct Ran {
    std::vector<std::string> Rows;  // as the command line prints them
    OwnResults Kept;
    std::string Failure;
};

Ran RunOf(const OwnPlan& Plan, bool Estimate, PassWatch* Given = nullptr) {
    PassWatch None;
    PassWatch& Watch = Given ? *Given : None;
    Ran R;
    R.Kept = OwnResults(Plan.System.Names, Estimate);
    try {
        RunOwnPlan(
            Plan, Watch,
            [&](const OwnRow& Row) {
                EXPECT_EQ(Row.K, R.Rows.size());
                EXPECT_EQ(Row.Accuracy != nullptr, Estimate);
                R.Rows.push_back(OwnRowText(Row, Plan.System.Names.size()));
                R.Kept.Add(Row);
            },
            Estimate);
    } catch (const std::exception& E) {
        R.Failure = E.what();
    }
    return R;
}

class OwnRun : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(OwnRun, TheFirstRowIsX0sAsTypedAndExact) {
    const OwnPlan Plan = PlanOf("y' = -y\nz' = y\ny(2) = 0.1\nz(2) = 0\nto = 4\n");
    const Ran Judged = RunOf(Plan, true);
    ASSERT_EQ(Judged.Failure, "");
    ASSERT_EQ(Judged.Rows.size(), 3u);  // x0, 3, 4
    // x0, the values as typed, errors 0, all 15 digits, no passes and no steps.
    EXPECT_EQ(Judged.Rows[0], "2;0,1;0;0;0;15;15;0;0;0;;;\n");
    EXPECT_EQ(Judged.Rows[1].substr(0, 2), "3;");
    EXPECT_EQ(Judged.Rows[2].substr(0, 2), "4;");
    EXPECT_EQ(OwnTableText(Judged.Kept),
              "x;y;z;err_y;err_z;digits_y;digits_z;passes;rejected;at_hmin;hmin;hmax;hlast\n" +
                  Judged.Rows[0] + Judged.Rows[1] + Judged.Rows[2]);
    // The very initial value, bit for bit.
    const Extended Tenth = Plan.System.Initial[0];
    EXPECT_EQ(std::memcmp(&Judged.Kept.Row(0)[0], &Tenth, 10), 0);

    // Without the estimate the same values, the judgement "?".
    const Ran Plain = RunOf(Plan, false);
    ASSERT_EQ(Plain.Rows.size(), 3u);
    EXPECT_EQ(Plain.Rows[0], "2;0,1;0;?;?;?;?;0;0;0;;;\n");
    EXPECT_EQ(Plain.Rows[2].substr(0, Plain.Rows[2].find(";?")),
              Judged.Rows[2].substr(0, Plain.Rows[2].find(";?")));
}

TEST_F(OwnRun, AFaultComesAfterTheRowsReachedAndACancelFromThePoll) {
    // The pole at x = 2 lies in the third interval.
    const Ran Pole = RunOf(PlanOf("y' = 1/(2 - x)\ny(0) = 0\nto = 3\nhmin = 0.25\n"), true);
    EXPECT_FALSE(Pole.Failure.empty());
    ASSERT_EQ(Pole.Rows.size(), 2u);  // x0 and x = 1
    EXPECT_EQ(Pole.Rows[1].substr(0, 2), "1;");

    PassWatch Cancelling;
    Cancelling.PollEvery = 1000;
    Cancelling.Poll = [&Cancelling](Extended, Extended) {
        if (Cancelling.Passes >= 5000) throw EAbort();
    };
    const Ran Cancelled =
        RunOf(PlanOf("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\nto = 1000\neps = 1e-12\n"), false,
              &Cancelling);
    EXPECT_EQ(Cancelled.Failure, EAbort().what());
    EXPECT_GE(Cancelled.Rows.size(), 1u);
    EXPECT_LT(Cancelled.Rows.size(), 1001u);
}

TEST_F(OwnRun, TheStudyCountsItsCasesAndGivesWhatItsCasesGiveOneByOne) {
    const OwnStudyBasis Basis =
        OwnStudyBasisOf(PlanOf("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\n"
                               "to = 1\n"));
    std::vector<std::size_t> Counted;
    StudyWatch Watch;
    Watch.CaseDone = [&Counted](std::size_t Done) { Counted.push_back(Done); };
    const std::vector<StudyResult> All = RunOwnStudy(Basis, Watch);
    ASSERT_EQ(All.size(), StudyCases().size());
    ASSERT_EQ(Counted.size(), All.size());
    for (std::size_t I = 0; I < Counted.size(); ++I) EXPECT_EQ(Counted[I], I + 1);
    // The threads change nothing: each case alone gives the same, bit for bit (the fast ones;
    // the slow from-start accuracies that meet the budget take seconds each).
    for (std::size_t I = 0; I < All.size(); ++I) {
        if (!All[I].Finished) continue;
        const StudyResult One = RunOwnStudyCase(Basis, I);
        EXPECT_EQ(One.Passes, All[I].Passes) << I;
        EXPECT_EQ(One.Rejected, All[I].Rejected) << I;
        EXPECT_EQ(std::memcmp(&One.MaxError, &All[I].MaxError, 10), 0) << I;
    }
}

TEST_F(OwnRun, ACancelledStudyRaisesAbortAndStopsItsCases) {
    const OwnStudyBasis Basis =
        OwnStudyBasisOf(PlanOf("y' = z\nz' = -y\ny(0) = 0\nz(0) = 1\n"
                               "to = 10\n"));
    std::atomic<bool> Cancel{false};
    std::atomic<std::size_t> Done{0};
    StudyWatch Watch;
    Watch.Cancel = &Cancel;
    Watch.CaseDone = [&](std::size_t N) {
        Done = N;
        Cancel = true;  // after the first case to end
    };
    EXPECT_THROW(RunOwnStudy(Basis, Watch), EAbort);
    EXPECT_GE(Done.load(), 1u);
    EXPECT_LT(Done.load(), StudyCases().size());
    // A case under a flag already set stops at its first poll.
    EXPECT_THROW(RunOwnStudyCase(Basis, StudyCases().size() - 1, &Cancel), EAbort);
}

}  // namespace
