// The correctly rounded functions of the software extended real against the x87 build's, bit
// for bit, with the same fault flags: both must give the one correctly rounded result.
//
// Input: one byte choosing the function, one choosing how the argument is made (a raw 80-bit
// pattern, or an exponent near the places where the functions change their ways: zero, one,
// the multiples of pi/2, the thresholds of overflow and underflow, the largest numbers), then
// the pattern's bytes.
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "Elementary.h"
#include "ExtendedBits.h"
#include "FloatingPointFaults.h"
#include "SoftPath.h"
#include "UnitFaults.h"

namespace {

constexpr int FunctionCount = sizeof ElementaryNames / sizeof ElementaryNames[0];

long double OnTheUnit(int Function, long double X) {
    static long double (*const Functions[])(long double) = {
        Sqrt,       RoundedExp,  RoundedLn,   RoundedSin,  RoundedCos,
        RoundedTan, RoundedAtan, RoundedSinh, RoundedCosh, RoundedTanh};
    return Functions[Function](X);
}

ExtendedBits Argument(FuzzedDataProvider& P) {
    ExtendedBits B;
    const unsigned Way = P.ConsumeIntegral<std::uint8_t>() % 4;
    B.Significand = P.ConsumeIntegral<std::uint64_t>();
    const std::uint16_t Raw = P.ConsumeIntegral<std::uint16_t>();
    if (Way == 0) {
        B.SignExponent = Raw;  // anything, unnormals and NaNs among them
        return B;
    }
    // Biased exponents around 1, around 2^14 (the ends of exp's range) and at the ends.
    static const unsigned Centres[] = {16383, 16383 + 13, 1, 0x7FFE};
    const int Offset = static_cast<int>(Raw % 81) - 40;
    int E = static_cast<int>(Centres[Way == 3 ? (Raw >> 8) % 2 + 2 : Way - 1]) + Offset;
    if (E < 0) E = 0;
    if (E > 0x7FFE) E = 0x7FFE;
    B.SignExponent = static_cast<std::uint16_t>(E | (Raw & 0x8000u));
    if (E != 0) B.Significand |= std::uint64_t{1} << 63;
    return B;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    InitFloatingPoint();
    FuzzedDataProvider P(Data, Size);
    const int Function = P.ConsumeIntegral<std::uint8_t>() % FunctionCount;
    const ExtendedBits X = Argument(P);

    long double Unit = 0;
    const int UnitRaised = UnitFaultsOf([&] { Unit = OnTheUnit(Function, ValueOf(X)); });
    const SoftPathReal Soft = SoftPathElementary(Function, X.SignExponent, X.Significand);
    // The fault bits of the unit's status word are the software type's.
    const unsigned SoftRaised = Soft.Faults & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const ExtendedBits U = BitsOf(Unit), S{Soft.SignExponent, Soft.Significand};
    if (!(U == S) || static_cast<unsigned>(UnitRaised) != SoftRaised) {
        std::fprintf(stderr,
                     "\n*** THE SOFTWARE PATH DIFFERS FROM THE UNIT'S ***\n%s(%s): unit %s faults "
                     "%d, software %s faults %u\n",
                     ElementaryNames[Function], Describe(X).c_str(), Describe(U).c_str(),
                     UnitRaised, Describe(S).c_str(), SoftRaised);
        std::abort();
    }
    return 0;
}
