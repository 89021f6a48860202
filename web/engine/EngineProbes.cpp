// The engine's results bit for bit, for the tests under Node: the fingerprints and the bits
// (tests/support/ExtendedFingerprint.h, as the engine's own golden test has them) of the runs
// whose values tests/golden/go-run.txt pins.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "Errors.h"
#include "Exponential.h"
#include "ExtendedFingerprint.h"
#include "TextToReal.h"
#include "Unit2.h"

using emscripten::val;

namespace {

// The main window's integration, interval by interval from InitialState, with a comma.
val ProbeIntervals(const std::string& EpsText, const std::string& HMinText) {
    const Extended Eps = TextToReal(EpsText, ',');
    const Extended HMin = TextToReal(HMinText, ',');
    SystemState S = InitialState;
    Fingerprint States;
    std::uint64_t Passes = 0;
    int Finished = 0;
    std::string Error;
    try {
        for (int I = 0; I <= 100; ++I) {
            SolveInterval(I, I + 1, S, HMin, Eps,
                          [&Passes](Extended, const SystemState&) { ++Passes; });
            States.Add(S);
            ++Finished;
        }
    } catch (const Exception& E) {
        Error = E.Message();
    }
    val R = val::object();
    R.set("fingerprint", States.Text());
    R.set("passes", double(Passes));
    R.set("finished", Finished);
    R.set("end", BitsText(S));
    R.set("error", Error);
    return R;
}

// The portrait's call: every pass's x and state.
val ProbePortraitCall() {
    SystemState S = InitialState;
    Fingerprint Trajectory;
    std::uint64_t Passes = 0;
    SolveInterval(0, 500, S, 0.001L, 0.001L, [&](Extended X, const SystemState& At) {
        ++Passes;
        Trajectory.Add(X);
        Trajectory.Add(At);
    });
    val R = val::object();
    R.set("fingerprint", Trajectory.Text());
    R.set("passes", double(Passes));
    R.set("end", BitsText(S));
    return R;
}

std::string ProbeExponentials() {
    std::string All;
    for (int N = 1; N <= 10; ++N) All += BitsText(Exp(N)) + (N < 10 ? " " : "");
    return All;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvane_engine_probes) {
    emscripten::function("probeIntervals", &ProbeIntervals);
    emscripten::function("probePortraitCall", &ProbePortraitCall);
    emscripten::function("probeExponentials", &ProbeExponentials);
}
