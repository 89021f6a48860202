/*
 * Narrows the study results to one sweep and scheme, takes logarithms of passes and error, and
 * returns the least-squares slope from sums centred on the means, or nothing when the points
 * cannot fix a line.
 */
#include "StudyFit.h"

#include "Elementary.h"
#include "Expression.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::optional<Extended> FittedSlope(const std::vector<StudyResult>& Results, Sweep Kind,
                                    Scheme Method) {
    const Extended Floor = ReadConstantText(StudyErrorFloorText);
    std::vector<Extended> U, V;  // log(passes), log(error)
    for (const StudyResult& R : Results) {
        if (R.Case.Kind != Kind || R.Case.Method != Method) continue;
        // The floor is positive and zero passes drop out, so both logarithms below get positive
        // arguments.
        if (!R.Finished || !R.ErrorKnown || !(R.MaxError > Floor) || R.Passes == 0) continue;
        U.push_back(RoundedLn(Extended(R.Passes)));
        V.push_back(RoundedLn(R.MaxError));
    }
    if (U.size() < 3) return std::nullopt;
    const Extended Count = Extended(static_cast<long>(U.size()));
    Extended SumU = 0, SumV = 0;
    for (std::size_t I = 0; I < U.size(); ++I) {
        SumU = SumU + U[I];
        SumV = SumV + V[I];
    }
    const Extended MeanU = SumU / Count, MeanV = SumV / Count;
    Extended Suv = 0, Suu = 0;
    for (std::size_t I = 0; I < U.size(); ++I) {
        const Extended Du = U[I] - MeanU;
        Suv = Suv + Du * (V[I] - MeanV);
        Suu = Suu + Du * Du;
    }
    // Suu is zero when every kept run took the same number of passes, and the slope would divide
    // by it.
    if (!(Suu > 0)) return std::nullopt;
    return Suv / Suu;
}

QUORVANE_EXTENDED_NAMESPACE_END
