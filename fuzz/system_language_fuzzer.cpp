// The system language on any text: reading it ends with a system or a placed error, never a
// crash, a hang or unbounded memory; a system that reads is evaluated and integrated for a
// bounded number of passes, whose faults and stalls end as the program's errors. The machine
// code made of the system (where the x87 unit runs it) gives the bits, the flags, the counts
// and the error of the program's steps and the C++ pass. The settings the window's boxes read
// (ReadSettings) lie inside the text and, for a text that reads, are the run's.
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Errors.h"
#include "FloatingPointFaults.h"
#include "LanguageError.h"
#include "SystemRun.h"
#include "SystemText.h"

namespace {

class EEnough : public Exception {
public:
    EEnough() : Exception("enough") {}
};

// Everything a bounded run shows: each point's state and counts, and how it ended.
std::string RunOf(const CompiledSystem& F, const TypedSystem& S) {
    std::string Seen;
    const auto Bits = [&Seen](const void* P, std::size_t Size) {
        Seen.append(static_cast<const char*>(P), Size);
    };
    try {
        const RunSettings R = SettingsOf(S);
        PassWatch Watch;
        Watch.PollEvery = 500;
        Watch.StallLimit = 1000;
        Watch.Poll = [](Extended, Extended) { throw EEnough(); };
        RunSystem(F, SolveSettingsOf(R), S.Initial, Watch,
                  [&](std::size_t, Extended X, const Extended* State, const IntervalStats& St) {
                      Bits(&X, 10);
                      for (std::size_t C = 0; C < S.Names.size(); ++C) Bits(State + C, 10);
                      Bits(&St.Passes, sizeof St.Passes);
                      Bits(&St.Rejected, sizeof St.Rejected);
                      Bits(&St.SmallestStep, 10);
                      Bits(&St.LargestStep, 10);
                  });
    } catch (const Exception& E) {
        Seen += typeid(E).name();
        Seen += E.what();
    }
    ClearFaults();
    return Seen;
}

// The evaluation at the initial state, plain and scaled: its bits and all its flags.
std::string EvaluationOf(const TypedSystem& S, bool Stepped) {
    const CompiledSystem P =
        Compile(S.RightSides, Stepped ? MachineCode::None : MachineCode::WhereAvailable);
    std::vector<Extended> Out(S.Names.size());
    std::string Seen;
    for (const bool Scaled : {false, true}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (Scaled)
            P.EvaluateScaled(S.X0, S.Initial.data(), 0.125L, Out.data());
        else
            P.Evaluate(S.X0, S.Initial.data(), Out.data());
        const int Flags = std::fetestexcept(FE_ALL_EXCEPT);
        Seen.append(reinterpret_cast<const char*>(&Flags), sizeof Flags);
        for (const Extended& V : Out) Seen.append(reinterpret_cast<const char*>(&V), 10);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    return Seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    // The settings as the boxes read them: places inside the text, whatever it holds.
    const WrittenSettings Written = ReadSettings(Text);
    for (const SettingPlace& P : Written.Places)
        if (P.Written() && (P.Begin > P.End || P.End > Text.size() || P.Column < 1))
            __builtin_trap();
    TypedSystem S;
    try {
        S = ReadSystem(Text);
    } catch (const ELanguageError& E) {
        if (E.Text().empty()) __builtin_trap();  // every error says what is wrong
        return 0;
    }
    // A text that reads has the same settings in the same places for the boxes as for the run.
    for (std::size_t I = 0; I < SettingCount; ++I) {
        const SettingPlace &A = S.Places[I], &B = Written.Places[I];
        if (A.Line != B.Line || A.Column != B.Column || A.Begin != B.Begin || A.End != B.End)
            __builtin_trap();
    }
    if (S.Method != Written.Method) __builtin_trap();
    if (S.Names.empty() || S.Names.size() > MaxEquations || S.Initial.size() != S.Names.size())
        __builtin_trap();
    if (EvaluationOf(S, false) != EvaluationOf(S, true)) __builtin_trap();
    if (RunOf(Compile(S.RightSides), S) != RunOf(Compile(S.RightSides, MachineCode::None), S))
        __builtin_trap();
    return 0;
}
