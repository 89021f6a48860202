/*
 * Checks Exp in two ways: as text through RealToText, and as a value against long decimal
 * constants with a small tolerance. A last test follows the fault flags, where overflow becomes an
 * exception once RaisePendingFault is called and underflow stays silent. The two tables are
 * independent, so a failure in the text table alone points to the conversion rather than to Exp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>

#include "Errors.h"
#include "Exponential.h"
#include "FloatingPointFaults.h"
#include "RealToText.h"

namespace {

struct ExpCase {
    int N;
    const char* Text;  // with a comma separator
};

// Lets GoogleTest print the case when it fails. It must stay in the namespace of ExpCase, since it
// is found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& Out, const ExpCase& Case) {
    return Out << "exp(" << Case.N << ") -> \"" << Case.Text << '"';
}

class ExpTable : public testing::TestWithParam<ExpCase> {};

TEST_P(ExpTable, ShowsTheListedDigits) {
    // The expected texts have 15 significant digits in all, so a longer integer part leaves fewer
    // decimals: 2,71828182845905 has 14 and 22026,4657948067 has 10.
    EXPECT_EQ(RealToText(Exp(static_cast<Extended>(GetParam().N)), ','), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    OneToTen, ExpTable,
    testing::Values(ExpCase{1, "2,71828182845905"}, ExpCase{2, "7,38905609893065"},
                    ExpCase{3, "20,0855369231877"}, ExpCase{4, "54,5981500331442"},
                    ExpCase{5, "148,413159102577"}, ExpCase{6, "403,428793492735"},
                    ExpCase{7, "1096,63315842846"}, ExpCase{8, "2980,95798704173"},
                    ExpCase{9, "8103,08392757538"}, ExpCase{10, "22026,4657948067"}));

TEST(Exp, ExactAtZero) {
    EXPECT_EQ(Exp(0.0L), 1.0L);
    EXPECT_EQ(Exp(-0.0L), 1.0L);
}

struct ExpAccuracyCase {
    Extended X;
    Extended Exact;  // e^X to 40 digits, converted as a decimal constant
};

// Units in the last place of the extended format between Value and Exact.
long double UlpsApart(Extended Value, Extended Exact) {
    // In the host's long double, which holds every extended value.
    const long double E = static_cast<long double>(Exact);
    // The significand has 64 bits, so its last bit stands 63 places below the leading one. For
    // 22026.47, ilogb gives 14 and a unit is 2^-49. Exact must be finite, nonzero and normal for
    // this to hold.
    const long double Ulp = std::ldexp(1.0L, std::ilogb(E) - 63);
    return std::fabs(static_cast<long double>(Value) - E) / Ulp;
}

std::ostream& operator<<(std::ostream& Out, const ExpAccuracyCase& Case) {
    // 21 significant digits are enough to tell apart two neighbouring values with a 64-bit
    // significand.
    return Out << "exp(" << std::setprecision(21) << Case.X << ") ~ " << Case.Exact;
}

class ExpAccuracy : public testing::TestWithParam<ExpAccuracyCase> {};

// A double-precision exponential would still show the table's 15 digits; this catches it.
TEST_P(ExpAccuracy, WithinTwoUnitsInTheLastPlace) {
    EXPECT_LE(UlpsApart(Exp(GetParam().X), GetParam().Exact), 2.0L);
}

// Even at 11000 and -11000 the results, near 1E+4777 and 1E-4778, are normal numbers, so the
// full-precision unit in UlpsApart applies to every row.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExpAccuracy,
    testing::Values(ExpAccuracyCase{1.0L, 2.718281828459045235360287471352662497757L},
                    ExpAccuracyCase{-1.0L, 0.3678794411714423215955237701614608674458L},
                    ExpAccuracyCase{10.0L, 22026.46579480671651695790064528424436635L},
                    ExpAccuracyCase{0.5L, 1.648721270700128146848650787814163571654L},
                    ExpAccuracyCase{-0.5L, 0.6065306597126334236037995349911804534419L},
                    ExpAccuracyCase{-10.0L, 0.00004539992976248485153559151556055061023792L},
                    ExpAccuracyCase{100.0L, 2.688117141816135448412625551580013587361E+43L},
                    ExpAccuracyCase{-100.0L, 3.720075976020835962959695803863118337359E-44L},
                    ExpAccuracyCase{11000.0L, 1.735005819277738509638425077349641846954E+4777L},
                    ExpAccuracyCase{-11000.0L, 5.763669429168183696272822960961270151748E-4778L}));

TEST(Exp, OverflowIsAFaultUnderflowIsNot) {
    InitFloatingPoint();
    ClearFaults();
    // Exp itself returns infinity and throws nothing; the overflow stays pending until
    // RaisePendingFault turns it into EOverflow. That call also clears the flag, so the underflow
    // check below starts without a fault.
    EXPECT_TRUE(IsInf(Exp(12000.0L)));
    EXPECT_THROW(RaisePendingFault(), EOverflow);

    // e^-12000 is about 1E-5212, far below the least denormal near 3.6E-4951, so the result is
    // exactly zero.
    EXPECT_EQ(Exp(-12000.0L), 0.0L);
    EXPECT_FALSE(FaultRaised());
    ClearFaults();
}

}  // namespace
