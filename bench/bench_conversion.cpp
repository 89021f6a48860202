// Text-to-number on megabyte texts, as pasted into a box: all digits in range, all digits
// beyond the range, and "7 " repeated (invalid at its first blank); the exact software
// conversion on a million digits. Each must take time linear in the length of the text.
#include <benchmark/benchmark.h>

#include <string>

#include "Errors.h"
#include "ExactConversion.h"
#include "TextToReal.h"

namespace {

std::string Repeated(const std::string& Piece, std::size_t Length) {
    std::string Text;
    while (Text.size() < Length) Text += Piece;
    Text.resize(Length);
    return Text;
}

void Convert(benchmark::State& St, const std::string& Text) {
    for (auto _ : St) {
        try {
            benchmark::DoNotOptimize(TextToReal(Text, ','));
        } catch (const EConvertError& E) {
            benchmark::DoNotOptimize(E.Message().size());
        }
    }
    St.SetBytesProcessed(std::int64_t(St.iterations()) * std::int64_t(Text.size()));
}

void BM_TextToRealDigitsInRange(benchmark::State& St) {
    Convert(St, "0," + std::string(std::size_t(St.range(0)), '7'));
}
void BM_TextToRealDigitsOverflowing(benchmark::State& St) {
    Convert(St, std::string(std::size_t(St.range(0)), '7'));
}
void BM_TextToRealSevensAndBlanks(benchmark::State& St) {
    Convert(St, Repeated("7 ", std::size_t(St.range(0))));
}

void BM_DecimalToExtendedSoft(benchmark::State& St) {
    const std::string Digits(std::size_t(St.range(0)), '7');
    for (auto _ : St)
        benchmark::DoNotOptimize(DecimalToExtended(false, Digits, -long(Digits.size())));
    St.SetBytesProcessed(std::int64_t(St.iterations()) * std::int64_t(Digits.size()));
}

}  // namespace

BENCHMARK(BM_TextToRealDigitsInRange)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToRealDigitsOverflowing)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToRealSevensAndBlanks)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecimalToExtendedSoft)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);
