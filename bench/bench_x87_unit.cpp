// What the x87 unit itself costs, instruction by instruction, so that a pass of the kernel can be
// set against what the unit allows: the rate at which it issues independent operations, the
// latency of dependent ones, and the stack traffic a kernel pays for (copies, pops, 80-bit and
// double loads and stores). Each row is nanoseconds per instruction (per pair where two are
// named: the second keeps the stack balanced).
#include <benchmark/benchmark.h>

namespace {

#define QV_REP8(x) x x x x x x x x
#define QV_REP32(x) QV_REP8(x x x x)
#define QV_FILL "fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n"
#define QV_EMPTY                                                                          \
    "fstp %%st\n fstp %%st\n fstp %%st\n fstp %%st\n fstp %%st\n fstp %%st\n fstp %%st\n" \
    " fstp %%st\n"
#define QV_STACK "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

long double Extended80[2] = {1.0L, 1.0L};
double Doubles[4] = {1.0, 0.0, 1.0, 0.0};
const float Six = 6.0f;

// Runs Block (Count instructions or pairs) once an iteration.
template <class Block>
void PerInstruction(benchmark::State& St, int Count, Block B) {
    for (auto _ : St) B();
    St.counters["ns_each"] = benchmark::Counter(
        Count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One cycle of the processor's clock, to turn the rows below into cycles: a chain of integer
// additions carried from each iteration into the next.
void BM_OneCycleIntegerAdd(benchmark::State& St) {
    long Count = 0;
    PerInstruction(St, 256, [&Count] {
        asm volatile(QV_REP32("add $1, %0\n add $1, %0\n add $1, %0\n add $1, %0\n"
                              "add $1, %0\n add $1, %0\n add $1, %0\n add $1, %0\n")
                     : "+r"(Count));
    });
}

// Seven registers, each written once every seven operations: nothing waits for a result.
void BM_IndependentAddsAndMultiplies(benchmark::State& St) {
    PerInstruction(St, 224, [] {
        asm volatile(QV_FILL QV_REP32("fadd %%st, %%st(1)\n fmul %%st, %%st(2)\n"
                                      "fadd %%st, %%st(3)\n fmul %%st, %%st(4)\n"
                                      "fadd %%st, %%st(5)\n fmul %%st, %%st(6)\n"
                                      "fadd %%st, %%st(7)\n") QV_EMPTY ::
                         : QV_STACK);
    });
}

// Each operation waits for the one before, across iterations too: the latency along the
// pass's chain. The other operand keeps the value what it is (0 to add, 1 to multiply).
#define QV_CHAIN_ROW(Name, Mnemonic, Neutral)                                               \
    void Name(benchmark::State& St) {                                                       \
        long double Value = 1, Other = Neutral;                                             \
        PerInstruction(St, 128, [&] {                                                       \
            asm volatile(QV_REP32(Mnemonic " %%st(1), %%st\n " Mnemonic                     \
                                           " %%st(1), %%st\n " Mnemonic                     \
                                           " %%st(1), %%st\n " Mnemonic " %%st(1), %%st\n") \
                         : "+t"(Value)                                                      \
                         : "u"(Other));                                                     \
        });                                                                                 \
    }
QV_CHAIN_ROW(BM_DependentAdds, "fadd", 0)
QV_CHAIN_ROW(BM_DependentMultiplies, "fmul", 1)

// The kernel's divisions by 6: 6 on top, seven registers each divided once every seven
// divisions, so that none waits for another.
void BM_IndependentDivisionsBySix(benchmark::State& St) {
    PerInstruction(St, 224, [] {
        asm volatile(QV_FILL "ffreep %%st(0)\n flds %0\n" QV_REP32(
                         "fdiv %%st, %%st(1)\n fdiv %%st, %%st(2)\n fdiv %%st, %%st(3)\n"
                         "fdiv %%st, %%st(4)\n fdiv %%st, %%st(5)\n fdiv %%st, %%st(6)\n"
                         "fdiv %%st, %%st(7)\n") QV_EMPTY ::"m"(Six)
                     : QV_STACK);
    });
}

void BM_Exchanges(benchmark::State& St) {
    PerInstruction(St, 128, [] {
        asm volatile(QV_FILL QV_REP32("fxch %%st(1)\n fxch %%st(2)\n fxch %%st(3)\n"
                                      "fxch %%st(4)\n") QV_EMPTY ::
                         : QV_STACK);
    });
}

// A copy on the stack and the pop that frees it: the price of a value used twice.
void BM_CopyAndPop(benchmark::State& St) {
    PerInstruction(St, 32, [] {
        asm volatile(QV_FILL "ffreep %%st(0)\n" QV_REP32(
                         "fld %%st(2)\n ffreep %%st(0)\n") "fldz\n" QV_EMPTY ::
                         : QV_STACK);
    });
}

// A spill and its reload, as 80 bits and as the exact pair of doubles hi + lo.
void BM_Load80AndPop(benchmark::State& St) {
    PerInstruction(St, 32, [] {
        asm volatile(QV_FILL "ffreep %%st(0)\n" QV_REP32(
                         "fldt %0\n ffreep %%st(0)\n") "fldz\n" QV_EMPTY ::"m"(Extended80[0])
                     : QV_STACK);
    });
}
void BM_CopyAndStore80(benchmark::State& St) {
    PerInstruction(St, 32, [] {
        asm volatile(QV_FILL
                     "ffreep %%st(0)\n" QV_REP32("fld %%st(2)\n fstpt %0\n") "fldz\n" QV_EMPTY
                     : "=m"(Extended80[1])::QV_STACK);
    });
}
void BM_LoadPairOfDoublesAndPop(benchmark::State& St) {
    PerInstruction(St, 32, [] {
        asm volatile(
            QV_FILL "ffreep %%st(0)\n" QV_REP32(
                "fldl %0\n faddl %1\n ffreep %%st(0)\n") "fldz\n" QV_EMPTY ::"m"(Doubles[0]),
            "m"(Doubles[1])
            : QV_STACK);
    });
}
void BM_CopyAndStorePairOfDoubles(benchmark::State& St) {
    PerInstruction(St, 32, [] {
        asm volatile(QV_FILL "ffreep %%st(0)\n" QV_REP32("fld %%st(2)\n fstl %0\n fsubl %0\n"
                                                         "fstpl %1\n") "fldz\n" QV_EMPTY
                     : "+m"(Doubles[2]), "=m"(Doubles[3])::QV_STACK);
    });
}

BENCHMARK(BM_OneCycleIntegerAdd);
BENCHMARK(BM_IndependentAddsAndMultiplies);
BENCHMARK(BM_DependentAdds);
BENCHMARK(BM_DependentMultiplies);
BENCHMARK(BM_IndependentDivisionsBySix);
BENCHMARK(BM_Exchanges);
BENCHMARK(BM_CopyAndPop);
BENCHMARK(BM_Load80AndPop);
BENCHMARK(BM_CopyAndStore80);
BENCHMARK(BM_LoadPairOfDoublesAndPop);
BENCHMARK(BM_CopyAndStorePairOfDoubles);

}  // namespace
