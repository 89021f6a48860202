// The system language on any text: reading it ends with a system or a placed error, never a
// crash, a hang or unbounded memory; a system that reads is evaluated and integrated for a
// bounded number of passes, whose faults and stalls end as the program's errors.
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    TypedSystem S;
    try {
        S = ReadSystem(Text);
    } catch (const ELanguageError& E) {
        if (E.Text().empty()) __builtin_trap();  // every error says what is wrong
        return 0;
    }
    if (S.Names.empty() || S.Names.size() > MaxEquations || S.Initial.size() != S.Names.size())
        __builtin_trap();
    try {
        const RunSettings R = SettingsOf(S);
        PassWatch Watch;
        Watch.PollEvery = 500;
        Watch.StallLimit = 1000;
        Watch.Poll = [](Extended, Extended) { throw EEnough(); };
        RunSystem(S.RightSides, R.Method, R.X0, S.Initial, OutputPoints(R), R.Eps, R.HMin, Watch,
                  [](std::size_t, Extended, const Extended*, const IntervalStats&) {});
    } catch (const Exception&) {
    }
    ClearFaults();
    return 0;
}
