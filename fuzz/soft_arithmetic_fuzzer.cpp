// The software extended real against the x87 unit: the same operands through + - * /, the six
// comparisons, the integer conversions, the nearest 64-bit integer and the sign
// operations, the products and quotients by integers must give the same bits and raise the
// same faults. The same real taken apart
// (SoftUnpacked.h, sums, differences, products and the quotients by 6 and 7 of the integrator's
// pass) must give the unit's bits wherever its result is in, and the unit no fault there.
//
// Input: one head byte (the operation, and whether the operands are raw patterns or steered
// towards the hard places), then the operands or the generator's choices.
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "FloatingPointFaults.h"
#include "SoftAgainstUnit.h"
#include "SoftExtended.h"
#include "SoftUnpacked.h"

namespace {

[[noreturn]] void Mismatch(const std::string& What) {
    std::fprintf(stderr, "\n*** THE SOFTWARE TYPE DIFFERS FROM THE UNIT ***\n%s\n", What.c_str());
    std::fflush(stderr);
    std::abort();
}

// An operand: any pattern, or one aimed at the range's ends, the denormals, values near one,
// few significant bits (exact results, ties) or a neighbour of the other operand (cancellation).
ExtendedBits Operand(FuzzedDataProvider& P, bool Steered, const ExtendedBits* Partner) {
    ExtendedBits B;
    B.Significand = P.ConsumeIntegral<std::uint64_t>();
    B.SignExponent = P.ConsumeIntegral<std::uint16_t>();
    if (!Steered) return B;
    const std::uint16_t Sign = B.SignExponent & 0x8000u;
    const std::uint64_t Top = std::uint64_t{1} << 63;
    switch (P.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
            B.SignExponent = Sign | (0x7FFE - P.ConsumeIntegralInRange<unsigned>(0, 70));
            B.Significand |= Top;
            break;
        case 1:
            B.SignExponent = Sign | P.ConsumeIntegralInRange<unsigned>(0, 130);
            if (B.SignExponent & 0x7FFF)
                B.Significand |= Top;
            else
                B.Significand >>= P.ConsumeIntegralInRange<int>(0, 63);
            break;
        case 2:
            B.SignExponent = Sign | (0x3FFF - 70 + P.ConsumeIntegralInRange<unsigned>(0, 140));
            B.Significand |= Top;
            break;
        case 3:
            B.SignExponent = Sign | (0x3FFF - 40 + P.ConsumeIntegralInRange<unsigned>(0, 80));
            B.Significand = (Top | (B.Significand >> 40)) &
                            ~((std::uint64_t{1} << P.ConsumeIntegralInRange<int>(0, 62)) - 1);
            break;
        case 4:
            if (Partner != nullptr) {
                B = *Partner;
                B.SignExponent = static_cast<std::uint16_t>(B.SignExponent +
                                                            P.ConsumeIntegralInRange<int>(-2, 2)) ^
                                 (P.ConsumeBool() ? 0x8000u : 0);
                B.Significand +=
                    static_cast<std::uint64_t>(P.ConsumeIntegralInRange<std::int64_t>(-4, 4))
                    << P.ConsumeIntegralInRange<int>(0, 63);
            }
            break;
        case 5: {  // specials: zero, infinity, quiet and signalling NaNs
            static const std::uint64_t S[] = {0, Top, Top | (Top >> 1), Top | 1,
                                              Top | (Top >> 1) | 5};
            B.Significand = S[P.ConsumeIntegralInRange<int>(0, 4)];
            B.SignExponent = Sign | (B.Significand == 0 ? 0 : 0x7FFF);
            break;
        }
        default:
            break;  // any pattern, rejected encodings included
    }
    return B;
}

struct Outcome {
    ExtendedBits Value;
    int Faults = 0;
};

void Check(const char* What, ExtendedBits A, ExtendedBits B, Outcome Unit, Outcome Soft) {
    if (!(Unit.Value == Soft.Value) || Unit.Faults != Soft.Faults)
        Mismatch(Describe(A) + " " + What + " " + Describe(B) + ": unit " + Describe(Unit.Value) +
                 " faults " + std::to_string(Unit.Faults) + ", software " + Describe(Soft.Value) +
                 " faults " + std::to_string(Soft.Faults));
}

void CheckUnpacked(const char* What, ExtendedBits A, ExtendedBits B, SoftUnpacked R, Outcome Unit) {
    SoftExtended Packed;
    if (!R.Pack(Packed)) return;  // out: the pass would be done again on the packed type
    if (!(FromSoft(Packed) == Unit.Value) || Unit.Faults != 0)
        Mismatch(Describe(A) + " " + What + " " + Describe(B) + ": unit " + Describe(Unit.Value) +
                 " faults " + std::to_string(Unit.Faults) + ", taken apart " +
                 Describe(FromSoft(Packed)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    static const bool Ready = (InitFloatingPoint(), true);
    (void)Ready;
    const std::uint8_t Head = Data[0];
    FuzzedDataProvider P(Data + 1, Size - 1);
    const bool Steered = (Head & 0x80) != 0;
    const ExtendedBits A = Operand(P, Steered, nullptr);
    const ExtendedBits B = Operand(P, Steered, &A);
    volatile long double X = ValueOf(A), Y = ValueOf(B);
    const SoftExtended SX = ToSoft(A), SY = ToSoft(B);
    switch (Head % 8) {
        case 0:
        case 1:
        case 2:
        case 3: {
            volatile long double R = 0;
            SoftExtended S;
            const Op Operation = static_cast<Op>(Head % 8);
            const int UF = UnitFaultsOf([&] { R = Apply(Operation, X, Y); });
            const int SF = SoftFaultsOf([&] { S = Apply(Operation, SX, SY); });
            Check(SymbolOf(Operation), A, B, {BitsOf(R), UF}, {FromSoft(S), SF});
            if (Operation != Op::Div) {
                CheckUnpacked(SymbolOf(Operation), A, B,
                              Apply(Operation, SoftUnpacked(SX), SoftUnpacked(SY)),
                              {BitsOf(R), UF});
            } else {  // the pass divides by constants only
                const int F6 = UnitFaultsOf([&] { R = X / 6; });
                CheckUnpacked("/ 6, not", A, B, SoftUnpacked(SX) / 6, {BitsOf(R), F6});
                const int S6 = SoftFaultsOf([&] { S = SX / 6; });
                Check("/ 6, not", A, B, {BitsOf(R), F6}, {FromSoft(S), S6});
                const int F7 = UnitFaultsOf([&] { R = X / 7; });
                CheckUnpacked("/ 7, not", A, B, SoftUnpacked(SX) / 7, {BitsOf(R), F7});
                const int S7 = SoftFaultsOf([&] { S = SX / 7; });
                Check("/ 7, not", A, B, {BitsOf(R), F7}, {FromSoft(S), S7});
                // The packed type's products and quotients by an integer have paths of their
                // own: by one the second operand picks, of any sign and 0 to 32 bits.
                const std::int64_t N = static_cast<std::int32_t>(B.Significand) >>
                                       static_cast<int>(B.Significand >> 59);
                const int FD = UnitFaultsOf([&] { R = X / N; });
                const int SD = SoftFaultsOf([&] { S = SX / N; });
                Check("/ the integer of", A, B, {BitsOf(R), FD}, {FromSoft(S), SD});
                const int FM = UnitFaultsOf([&] { R = X * N; });
                const int SM = SoftFaultsOf([&] { S = SX * N; });
                Check("* the integer of", A, B, {BitsOf(R), FM}, {FromSoft(S), SM});
            }
            break;
        }
        case 4: {  // the six comparisons as GCC writes them for long double
            int U = 0, S = 0;
            const int UF = UnitFaultsOf([&] { U = UnitComparisons(X, Y); });
            const int SF = SoftFaultsOf([&] { S = SoftComparisons(SX, SY); });
            Check("compared with", A, B, {{0, static_cast<std::uint64_t>(U)}, UF},
                  {{0, static_cast<std::uint64_t>(S)}, SF});
            break;
        }
        case 5: {  // from 64-bit integers, signed and unsigned: exact on both
            const std::int64_t N = static_cast<std::int64_t>(A.Significand) >> (B.Significand % 64);
            const std::uint64_t M = B.Significand >> (A.Significand % 64);
            Check("from int64", A, B, {BitsOf(static_cast<long double>(N)), 0},
                  {FromSoft(SoftExtended(N)), 0});
            Check("from uint64", A, B, {BitsOf(static_cast<long double>(M)), 0},
                  {FromSoft(SoftExtended(M)), 0});
            break;
        }
        case 6: {  // the nearest 64-bit integer, ties to even, wherever the value fits
            const long double V = X;
            if (SoftExtended::KindOf(SX) <= SoftExtended::Kind::Finite && V >= -0x1p63L &&
                V < 0x1p63L - 0.5L) {
                std::int64_t Unit;
                asm("fistpll %0" : "=m"(Unit) : "t"(V) : "st");
                const std::int64_t Soft = SX.RoundToNearestInteger();
                if (Unit != Soft)
                    Mismatch(Describe(A) + " to the nearest integer: unit " + std::to_string(Unit) +
                             ", software " + std::to_string(Soft));
            }
            break;
        }
        default: {  // negation touches the sign bit only, whatever the encoding
            Check("negated", A, B, {BitsOf(-X), 0}, {FromSoft(-SX), 0});
            break;
        }
    }
    return 0;
}
