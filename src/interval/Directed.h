#pragma once
// The four operations and the square root of the extended real rounded once towards +infinity
// (Up) or towards -infinity (Down): the bounds of the interval arithmetic. On the x87 unit by
// its rounding control, in the software type by its own directed rounding
// (SoftExtended::AddDirected ...); both give the same bits (tests/proven, the soft check).
//
// On the unit each operation sets the rounding control, operates and restores the control
// word it found, inside one asm statement: the compiler cannot fold, move or share an
// operation across the change (it could with plain long double code, which it assumes runs
// under round to nearest), and no other code ever runs with the directed control.
//
// The changes of the control word cost most of an interval operation, so a run of interval
// arithmetic may hold the rounding upward once for all of it (UnderUpwardRounding, below):
// inside, each operation is one asm statement of its instruction alone, the bound towards
// -infinity the negated upward one of negated operands (round-down(x) = -round-up(-x)
// exactly, so every bound has the bits the single operations give).
#include <cstdint>
#include <limits>

#include "Elementary.h"
#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

// For the tests only: while set, this thread rounds every bound the wrong way (inwards), so
// that the containment tests can be seen to fail when the rounding is not outwards.
inline thread_local bool RoundInwardsForTests = false;

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE

namespace directed_detail {
// Rounding control (bits 10-11): 01 towards -infinity, 10 towards +infinity; precision control
// (bits 8-9) 11, the 64-bit significand, whatever the caller had; the masks as they were.
inline constexpr std::uint16_t Downward = 0x0400, Upward = 0x0800;
inline std::uint16_t Up() {
    return RoundInwardsForTests ? Downward : Upward;
}
inline std::uint16_t Down() {
    return RoundInwardsForTests ? Upward : Downward;
}

inline std::uint16_t ControlFor(std::uint16_t Saved, std::uint16_t Rounding) {
    return static_cast<std::uint16_t>((Saved & ~0x0F00u) | 0x0300u | Rounding);
}

// Top op= Other under Rounding; "fop %st(1), %st" leaves st(0) = st(0) op st(1) (the
// destination st(0): the operand order of the AT&T mnemonics is reversed only for st(i)).
// Set while this thread's control word holds the upward rounding (UnderUpwardRounding).
inline thread_local bool Held = false;

// Top op= Other under the rounding the control word holds: the instruction alone.
#define QUORVANE_X87_HELD(Name, Instruction)                           \
    inline long double Name(long double A, long double B) {            \
        asm volatile(Instruction " %%st(1), %%st" : "+t"(A) : "u"(B)); \
        return A;                                                      \
    }
QUORVANE_X87_HELD(HeldAdd, "fadd")
QUORVANE_X87_HELD(HeldSub, "fsub")
QUORVANE_X87_HELD(HeldMul, "fmul")
QUORVANE_X87_HELD(HeldDiv, "fdiv")
#undef QUORVANE_X87_HELD

#define QUORVANE_X87_DIRECTED(Name, Instruction)                                           \
    inline long double Name(long double A, long double B, std::uint16_t Rounding) {        \
        std::uint16_t Saved;                                                               \
        asm volatile("fnstcw %0" : "=m"(Saved));                                           \
        const std::uint16_t Control = ControlFor(Saved, Rounding);                         \
        asm volatile("fldcw %[Control]\n\t" Instruction " %%st(1), %%st\n\tfldcw %[Saved]" \
                     : "+t"(A)                                                             \
                     : "u"(B), [Control] "m"(Control), [Saved] "m"(Saved));                \
        return A;                                                                          \
    }
QUORVANE_X87_DIRECTED(Add, "fadd")
QUORVANE_X87_DIRECTED(Sub, "fsub")
QUORVANE_X87_DIRECTED(Mul, "fmul")
QUORVANE_X87_DIRECTED(Div, "fdiv")
#undef QUORVANE_X87_DIRECTED

inline long double Root(long double A, std::uint16_t Rounding) {
    std::uint16_t Saved;
    asm volatile("fnstcw %0" : "=m"(Saved));
    const std::uint16_t Control = ControlFor(Saved, Rounding);
    asm volatile("fldcw %[Control]\n\tfsqrt\n\tfldcw %[Saved]"
                 : "+t"(A)
                 : [Control] "m"(Control), [Saved] "m"(Saved));
    return A;
}

// Both bounds of an interval operation under one change of the control: Down = A op B rounded
// downwards, Up = C op D rounded upwards, the former as -((-A) op' B) rounded upwards (for the
// product and quotient the sign moves to one operand, for the sum to both, for the difference
// the operands change places). Each bound is the one the single operations give.
#define QUORVANE_X87_OUTWARD(Name, Load, Instruction)                                             \
    inline void Name(long double A, long double B, long double C, long double D,                  \
                     long double& Down, long double& Up) {                                        \
        std::uint16_t Saved;                                                                      \
        asm volatile("fnstcw %0" : "=m"(Saved));                                                  \
        const std::uint16_t Control = ControlFor(Saved, directed_detail::Up());                   \
        asm volatile("fldcw %[Control]\n\t" Load "\n\t" Instruction                               \
                     "\n\tfchs\n\tfstpt %[Down]\n\t"                                              \
                     "fldt %[C]\n\tfldt %[D]\n\t" Instruction "\n\tfstpt %[Up]\n\tfldcw %[Saved]" \
                     : [Down] "=m"(Down), [Up] "=m"(Up)                                           \
                     : [A] "m"(A), [B] "m"(B), [C] "m"(C), [D] "m"(D), [Control] "m"(Control),    \
                       [Saved] "m"(Saved)                                                         \
                     : "st", "st(1)");                                                            \
    }
// st(1) = first operand, st(0) = second: "fop %st, %st(1)" then a pop leaves st(1) op st(0)
// (written as the popping forms, whose AT&T names are reversed for - and /).
QUORVANE_X87_OUTWARD(AddPair, "fldt %[A]\n\tfchs\n\tfldt %[B]\n\tfchs", "faddp %%st, %%st(1)")
QUORVANE_X87_OUTWARD(MulPair, "fldt %[A]\n\tfchs\n\tfldt %[B]", "fmulp %%st, %%st(1)")
QUORVANE_X87_OUTWARD(DivPair, "fldt %[A]\n\tfchs\n\tfldt %[B]", "fdivrp %%st, %%st(1)")
#undef QUORVANE_X87_OUTWARD
}  // namespace directed_detail

// Held (the control word upward already): the same bounds, the lower one by negation.
[[gnu::always_inline]] inline void AddOutward(Extended A, Extended B, Extended C, Extended D,
                                              Extended& Down, Extended& Up) {
    using namespace directed_detail;
    if (Held) {
        Down = -HeldAdd(-A, -B);
        Up = HeldAdd(C, D);
    } else {
        AddPair(A, B, C, D, Down, Up);
    }
}
[[gnu::always_inline]] inline void MulOutward(Extended A, Extended B, Extended C, Extended D,
                                              Extended& Down, Extended& Up) {
    using namespace directed_detail;
    if (Held) {
        Down = -HeldMul(-A, B);
        Up = HeldMul(C, D);
    } else {
        MulPair(A, B, C, D, Down, Up);
    }
}
[[gnu::always_inline]] inline void DivOutward(Extended A, Extended B, Extended C, Extended D,
                                              Extended& Down, Extended& Up) {
    using namespace directed_detail;
    if (Held) {
        Down = -HeldDiv(-A, B);
        Up = HeldDiv(C, D);
    } else {
        DivPair(A, B, C, D, Down, Up);
    }
}

inline Extended AddUp(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? HeldAdd(A, B) : Add(A, B, Up());
}
inline Extended AddDown(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? -HeldAdd(-A, -B) : Add(A, B, Down());
}
inline Extended SubUp(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? HeldSub(A, B) : Sub(A, B, Up());
}
inline Extended SubDown(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? -HeldSub(B, A) : Sub(A, B, Down());
}
inline Extended MulUp(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? HeldMul(A, B) : Mul(A, B, Up());
}
inline Extended MulDown(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? -HeldMul(-A, B) : Mul(A, B, Down());
}
inline Extended DivUp(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? HeldDiv(A, B) : Div(A, B, Up());
}
inline Extended DivDown(Extended A, Extended B) {
    using namespace directed_detail;
    return Held ? -HeldDiv(-A, B) : Div(A, B, Down());
}
// The root has no negated form: its own change of the control, held or not (Root restores the
// word it found).
inline Extended SqrtUp(Extended A) {
    return directed_detail::Root(A, directed_detail::Up());
}
inline Extended SqrtDown(Extended A) {
    return directed_detail::Root(A, directed_detail::Down());
}

// Work() with the rounding held upward (towards -infinity while RoundInwardsForTests, so that
// every bound is still the wrong one) and the control word restored after it.
//
// What may run inside: interval arithmetic (the operations above, the interval operators'
// comparisons, negations, copies, minima and maxima, the conversions of small integers), all
// of it exact or an asm statement of its own; never a plain long double operation, which
// would be rounded upward, nor a function of the language. Why the compiler cannot bring one
// in: the change and the restoring are asm volatile statements with a memory clobber, which it
// keeps in their order with every other volatile asm (each held operation is one), and it
// cannot move the caller's code into a function it does not inline (noinline), so the only
// code between the two changes is Work's own. Nested calls keep the outer hold.
template <class F>
[[gnu::noinline]] void UnderUpwardRounding(F&& Work) {
    using namespace directed_detail;
    if (Held) {
        Work();
        return;
    }
    // Restored however Work ends (an allocation may throw).
    struct Hold {
        std::uint16_t Saved;
        Hold() {
            asm volatile("fnstcw %0" : "=m"(Saved) : : "memory");
            const std::uint16_t Control = ControlFor(Saved, Up());
            asm volatile("fldcw %0" : : "m"(Control) : "memory");
            Held = true;
        }
        ~Hold() {
            Held = false;
            asm volatile("fldcw %0" : : "m"(Saved) : "memory");
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } Holding;
    Work();
}

// The next value above and below (the infinities stay): the smallest step rounded outwards.
inline Extended NextUp(Extended A) {
    return AddUp(A, std::numeric_limits<Extended>::denorm_min());
}
inline Extended NextDown(Extended A) {
    return AddDown(A, -std::numeric_limits<Extended>::denorm_min());
}

#else

inline Extended AddUp(Extended A, Extended B) {
    return SoftExtended::AddDirected(A, B, !RoundInwardsForTests);
}
inline Extended AddDown(Extended A, Extended B) {
    return SoftExtended::AddDirected(A, B, RoundInwardsForTests);
}
inline Extended SubUp(Extended A, Extended B) {
    return SoftExtended::SubDirected(A, B, !RoundInwardsForTests);
}
inline Extended SubDown(Extended A, Extended B) {
    return SoftExtended::SubDirected(A, B, RoundInwardsForTests);
}
inline Extended MulUp(Extended A, Extended B) {
    return SoftExtended::MulDirected(A, B, !RoundInwardsForTests);
}
inline Extended MulDown(Extended A, Extended B) {
    return SoftExtended::MulDirected(A, B, RoundInwardsForTests);
}
inline Extended DivUp(Extended A, Extended B) {
    return SoftExtended::DivDirected(A, B, !RoundInwardsForTests);
}
inline Extended DivDown(Extended A, Extended B) {
    return SoftExtended::DivDirected(A, B, RoundInwardsForTests);
}
// The next value above and below (the infinities stay): the smallest step rounded outwards.
inline Extended NextUp(Extended A) {
    return AddUp(A, std::numeric_limits<Extended>::denorm_min());
}
inline Extended NextDown(Extended A) {
    return AddDown(A, -std::numeric_limits<Extended>::denorm_min());
}
// The root to nearest R is within one place of the true root; the directed product of R by
// itself tells on which side of it the true root lies.
inline Extended SqrtUp(Extended A) {
    const Extended R = Sqrt(A);
    if (!IsFinite(R) || R == 0) return R;
    if (MulDown(R, R) >= A) return R;
    return NextUp(R);
}
inline Extended SqrtDown(Extended A) {
    const Extended R = Sqrt(A);
    if (!IsFinite(R) || R == 0) return R;
    if (MulUp(R, R) <= A) return R;
    return NextDown(R);
}

// Both bounds of an interval operation: Down = A op B downwards, Up = C op D upwards.
inline void AddOutward(Extended A, Extended B, Extended C, Extended D, Extended& Down,
                       Extended& Up) {
    Down = AddDown(A, B);
    Up = AddUp(C, D);
}
inline void MulOutward(Extended A, Extended B, Extended C, Extended D, Extended& Down,
                       Extended& Up) {
    Down = MulDown(A, B);
    Up = MulUp(C, D);
}
inline void DivOutward(Extended A, Extended B, Extended C, Extended D, Extended& Down,
                       Extended& Up) {
    Down = DivDown(A, B);
    Up = DivUp(C, D);
}

// The software real rounds each operation its own way: nothing to hold.
template <class F>
void UnderUpwardRounding(F&& Work) {
    Work();
}

#endif

QUORVANE_EXTENDED_NAMESPACE_END
