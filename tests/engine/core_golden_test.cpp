// The results every platform must reproduce bit for bit, pinned from the x87 unit: the main
// window's 101 states, the run that overflows in [21, 22], the portrait's call and the example
// table's exponentials. A fingerprint covers all bits; the texts say what the user sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Errors.h"
#include "Exponential.h"
#include "RealToText.h"
#include "TextToReal.h"
#include "Unit2.h"

namespace {

// FNV-1a over the ten bytes of each value.
class Fingerprint {
public:
    void Add(Extended V) {
        unsigned char Bytes[sizeof(Extended)];
        std::memcpy(Bytes, &V, sizeof V);
        for (int I = 0; I < 10; ++I) Hash = (Hash ^ Bytes[I]) * 0x100000001b3u;
    }
    void Add(const SystemState& S) {
        Add(S.Y);
        Add(S.Z);
        Add(S.W);
    }
    std::string Text() const {
        char Out[20];
        std::snprintf(Out, sizeof Out, "%016llx", static_cast<unsigned long long>(Hash));
        return Out;
    }

private:
    std::uint64_t Hash = 0xcbf29ce484222325u;
};

std::string Bits(Extended V) {
    unsigned char Bytes[sizeof(Extended)];
    std::memcpy(Bytes, &V, sizeof V);
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, Bytes, 8);
    std::memcpy(&SignExponent, Bytes + 8, 2);
    char Out[40];
    std::snprintf(Out, sizeof Out, "%04x:%016llx", SignExponent,
                  static_cast<unsigned long long>(Significand));
    return Out;
}

TEST(Golden, TheMainWindowsHundredAndOneStates) {
    const Extended Eps = TextToReal("0,000001", ',');
    const Extended HMin = TextToReal("0,001", ',');
    SystemState S = InitialState;
    Fingerprint States;
    std::uint64_t Passes = 0;
    for (int I = 0; I <= 100; ++I) {
        SolveInterval(I, I + 1, S, HMin, Eps,
                      [&Passes](Extended, const SystemState&) { ++Passes; });
        States.Add(S);
    }
    EXPECT_EQ(States.Text(), "5c8a043328d1f462");
    EXPECT_EQ(Passes, 65272u);
    EXPECT_EQ(RealToText(S.Y, ','), "0,274796559773939");
    EXPECT_EQ(RealToText(S.Z, ','), "0,394967156106326");
    EXPECT_EQ(RealToText(S.W, ','), "0,745526843706237");
}

TEST(Golden, TheRunWithTheLargeMinimumStepOverflowsIn21To22) {
    const Extended Eps = TextToReal("0,000001", ',');
    const Extended HMin = TextToReal("0,05", ',');
    SystemState S = InitialState;
    Fingerprint States;
    int Finished = 0;
    std::uint64_t Passes = 0;
    try {
        for (int I = 0; I <= 100; ++I) {
            SolveInterval(I, I + 1, S, HMin, Eps,
                          [&Passes](Extended, const SystemState&) { ++Passes; });
            States.Add(S);
            ++Finished;
        }
        ADD_FAILURE() << "no overflow";
    } catch (const EOverflow&) {
    }
    EXPECT_EQ(Finished, 21);
    EXPECT_EQ(Passes, 221u);
    EXPECT_EQ(States.Text(), "1099063c91e84445");
    EXPECT_EQ(Bits(S.Y) + " " + Bits(S.Z) + " " + Bits(S.W),
              "c844:d0d8517870c62034 c842:88b557e57520451c c856:dca81f4e8af4cc28");
}

TEST(Golden, ThePortraitsCall) {
    SystemState S = InitialState;
    Fingerprint Trajectory;
    std::uint64_t Passes = 0;
    SolveInterval(0, 500, S, 0.001L, 0.001L, [&](Extended X, const SystemState& At) {
        ++Passes;
        Trajectory.Add(X);
        Trajectory.Add(At);
    });
    EXPECT_EQ(Passes, 264973u);
    EXPECT_EQ(Trajectory.Text(), "a70b642175ccc783");
    EXPECT_EQ(Bits(S.Y) + " " + Bits(S.Z) + " " + Bits(S.W),
              "bffc:aa35f3c09d7040f4 bffc:f1841fc5414de7eb 3ffc:c283f1c57f55475e");
}

TEST(Golden, TheExampleTablesExponentials) {
    std::string All;
    for (int N = 1; N <= 10; ++N) All += Bits(Exp(N)) + (N < 10 ? " " : "");
    EXPECT_EQ(All,
              "4000:adf85458a2bb4a9b 4001:ec7325c6a6ed6e62 4003:a0af2dfb7d882f97 "
              "4004:da64817139d2c33c 4006:9469c4cb819c78fb 4007:c9b6e2b4860479bd "
              "4009:891442d576ed5379 400a:ba4f53ea38636f86 400b:fd38abe2387c0e1b "
              "400d:ac14ee7ca82afcf8");
}

}  // namespace
