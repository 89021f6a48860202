// The same bounds on every path: the boxes of validated runs that use every kind of operation
// and function, as a fingerprint of their bits, which the x87 build, the software type and the
// other platforms must all give (the value below is the x87 unit's).
#include <gtest/gtest.h>

#include <cstdio>

#include "ExtendedFingerprint.h"
#include "ProvenStart.h"
#include "SystemText.h"

namespace {

TEST(ProvenPaths, EveryPathGivesTheSameBounds) {
    const char* const Systems[] = {
        "a' = 10*(b - a)\nb' = a*(28 - c) - b\nc' = a*b - 8/3*c\n"
        "a(0) = 1\nb(0) = 1\nc(0) = 1\nto = 6\n",
        "y' = sin(z) - 0.3*y\nz' = cos(y) + exp(-x)/(1 + z^2) - sqrt(1 + y^2)\n"
        "w' = atan(y) + tanh(z) - sinh(0.1*w) + cosh(0.2*y)/3 + ln(2 + y^2) - tan(0.1*z)\n"
        "y(0) = 0.5\nz(0) = -1/3\nw(0) = pi/4\nto = 3\nevery = 0.5\n",
    };
    Fingerprint F;
    for (const char* Text : Systems) {
        const TypedSystem S = ReadSystem(Text);
        const ProvenSolution R = SolveProvenSystem(S, OutputPoints(SettingsOf(S)));
        ASSERT_EQ(R.Stop, ProvenStop::None) << Text;
        for (const auto& Box : R.Boxes)
            for (const Interval& B : Box) {
                F.Add(B.Lo);
                F.Add(B.Hi);
            }
    }
    EXPECT_EQ(F.Text(), "6c25eec2ca975142");
}

}  // namespace
