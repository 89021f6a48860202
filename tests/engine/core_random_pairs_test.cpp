// Go!'s work on random (accuracy, minimum step) texts from the awkward ranges: every pair ends
// in lines, a refusal, a stall, a floating-point error, or is still making progress when the
// test cancels it through the run's poll hook; a line is written only for a whole interval.
//
// The pairs are seeded, so a failure repeats. QUORVANE_RANDOM_PAIRS=N runs N pairs instead of
// the default 80 (QUORVANE_RANDOM_SEED picks another seed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "DecimalSeparator.h"
#include "Errors.h"
#include "GoRun.h"
#include "RunLimits.h"
#include "TextToReal.h"
#include "Unit2.h"

namespace {

std::uint64_t FromEnvironment(const char* Name, std::uint64_t Default) {
    const char* Value = std::getenv(Name);
    return Value && *Value ? std::strtoull(Value, nullptr, 10) : Default;
}

// A text of one of the awkward kinds, with a comma separator.
class PairTexts {
public:
    explicit PairTexts(std::uint64_t Seed) : Random(Seed) {}

    std::string Next() {
        switch (Pick(0, 9)) {
            case 0:
                return ZeroSpelling();
            case 1:
                return "-" + Decade(-30, 3);
            case 2:
                return Denormal();
            case 3:
            case 4:
            case 5:
                return Decade(-30, 3);
            case 6:
                return Huge();
            case 7:
                return StepBoundary();
            case 8:
                return Decade(-19, -15);  // near the spacing of x at the far end
            default:
                return Decade(-8, 0);
        }
    }

private:
    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }

    std::string Digits(int Count) {
        std::string D(1, static_cast<char>('1' + Pick(0, 8)));
        while (static_cast<int>(D.size()) < Count) D += static_cast<char>('0' + Pick(0, 9));
        return D;
    }

    // d,ddd x 10^k for k in [Low, High], in scientific or plain form.
    std::string Decade(int Low, int High) {
        const int K = Pick(Low, High);
        const std::string D = Digits(Pick(1, 4));
        if (Pick(0, 1) == 0)
            return D.substr(0, 1) + (D.size() > 1 ? "," + D.substr(1) : "") + "E" +
                   std::to_string(K);
        if (K >= 0)
            return D.substr(0, 1) + std::string(static_cast<std::size_t>(K), '0') +
                   (D.size() > 1 ? "," + D.substr(1) : "");
        return "0," + std::string(static_cast<std::size_t>(-K - 1), '0') + D;
    }

    std::string ZeroSpelling() {
        static const char* const Zeros[] = {"0",   "-0",     ",",     "+,",        "-,",
                                            "0E5", "-0,000", "  0  ", "0,0E-4999", "00"};
        return Zeros[Pick(0, 9)];
    }

    std::string Denormal() {
        static const char* const Small[] = {"3,6E-4951", "1E-4940", "-1E-4945", "3,3621E-4932",
                                            "1E-4950"};
        return Small[Pick(0, 4)];
    }

    std::string Huge() {
        static const char* const Big[] = {"1E4932", "1,1E4932", "-1E4000", "1E300",
                                          "1E30",   "9E18",     "-1E20"};
        return Big[Pick(0, 6)];
    }

    // Steps at the lengths that matter: the interval, the starting step and its halvings, and
    // the spacing of x between 64 and 128.
    std::string StepBoundary() {
        static const char* const Steps[] = {
            "1",       "0,5",     "2",       "0,1",     "0,05",
            "0,025",   "0,0125",  "0,00625", "6,9E-18", "6,938893903907228377647697925567E-18",
            "1,4E-17", "3,5E-18", "1E-3",    "0,001"};
        return Steps[Pick(0, 13)];
    }

    std::mt19937_64 Random;
};

enum class Outcome { Lines, Refused, Stalled, FloatingPoint, Cancelled };

const char* NameOf(Outcome O) {
    switch (O) {
        case Outcome::Lines:
            return "lines";
        case Outcome::Refused:
            return "refused";
        case Outcome::Stalled:
            return "stalled";
        case Outcome::FloatingPoint:
            return "floating-point error";
        default:
            return "cancelled while progressing";
    }
}

// The passes a pair may run before the test cancels it: a bound in passes, not in time.
constexpr std::uint64_t PassBound = 250'000;
constexpr std::uint64_t PollEvery = 1000;

class RandomPairs : public testing::Test {
protected:
    void SetUp() override {
        Saved = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(Saved); }
    char Saved = '.';
};

TEST_F(RandomPairs, EndInLinesRefusalStallFaultOrAreCancelled) {
    const std::uint64_t Count = FromEnvironment("QUORVANE_RANDOM_PAIRS", 80);
    PairTexts Texts(FromEnvironment("QUORVANE_RANDOM_SEED", 20261222));
    std::map<Outcome, std::uint64_t> Seen;

    for (std::uint64_t Pair = 0; Pair < Count; ++Pair) {
        const std::string EpsText = Texts.Next();
        const std::string HMinText = Texts.Next();
        SCOPED_TRACE("accuracy \"" + EpsText + "\", minimum step \"" + HMinText + "\"");

        PassWatch Watch;
        Watch.PollEvery = PollEvery;
        Watch.StallLimit = StallPassLimit;
        std::map<std::uint64_t, Extended> Polled;  // x at each poll, by passes made
        bool CancelledHere = false;
        Watch.Poll = [&](Extended X, Extended) {
            Polled[Watch.Passes] = X;
            if (Watch.Passes >= PassBound) {
                CancelledHere = true;
                throw EAbort();
            }
        };
        int Lines = 0;
        bool LinesInOrder = true;
        SystemState Before = InitialState, Last = InitialState;
        auto OnInterval = [&](int N, const SystemState& State) {
            LinesInOrder = LinesInOrder && N == Lines + 1;
            Before = Last;
            Last = State;
            ++Lines;
        };

        Outcome Result;
        try {
            GoRun(EpsText, HMinText, Watch, OnInterval);
            Result = Outcome::Lines;
            EXPECT_EQ(Lines, GoIntervals);
        } catch (const ENeverEnds&) {
            Result = Outcome::Refused;
            EXPECT_EQ(Lines, 0) << "a refusal comes before the first pass";
            EXPECT_EQ(Watch.Passes, 0u);
        } catch (const EStalled&) {
            Result = Outcome::Stalled;
            EXPECT_GE(Watch.Passes, Watch.StallLimit);
        } catch (const EMathError&) {
            Result = Outcome::FloatingPoint;
        } catch (const EAbort&) {
            Result = Outcome::Cancelled;
            ASSERT_TRUE(CancelledHere);
            // Still moving: x went on in the last stall limit of passes (plus one poll), or
            // the watch would have stopped the run as stalled.
            const std::uint64_t Now = Polled.rbegin()->first;
            const auto Then = Polled.find(Now - Watch.StallLimit - PollEvery);
            ASSERT_NE(Then, Polled.end());
            EXPECT_GT(Polled.rbegin()->second, Then->second);
        }
        EXPECT_TRUE(LinesInOrder) << "lines written: " << Lines;
        if (Lines > 0) {
            // The last line holds the state after its whole interval: solving that interval
            // again from the line before gives the same bits.
            SystemState Again = Before;
            PassWatch Unpolled;
            SolveInterval(Lines - 1, Lines, Again, TextToReal(HMinText), TextToReal(EpsText),
                          Unpolled);
            EXPECT_EQ(std::memcmp(&Again.Y, &Last.Y, 10), 0);
            EXPECT_EQ(std::memcmp(&Again.Z, &Last.Z, 10), 0);
            EXPECT_EQ(std::memcmp(&Again.W, &Last.W, 10), 0);
        }
        EXPECT_LE(Lines, GoIntervals);
        if (Result != Outcome::Lines) {
            EXPECT_LT(Lines, GoIntervals);
        }
        ++Seen[Result];
    }

    std::string Summary;
    for (const auto& [O, N] : Seen)
        Summary += std::string(NameOf(O)) + ": " + std::to_string(N) + "; ";
    RecordProperty("outcomes", Summary);
    std::printf("%llu pairs: %s\n", static_cast<unsigned long long>(Count), Summary.c_str());
}

}  // namespace
