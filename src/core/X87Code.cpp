#include "X87Code.h"

#if QUORVANE_HAVE_X87_CODE

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

QUORVANE_EXTENDED_NAMESPACE_BEGIN

namespace {

using Value = Recipe::Value;
using Kind = Recipe::Kind;

constexpr std::uint32_t Never = UINT32_MAX;

// The general registers the code uses: its four pointers live in registers the functions it
// calls keep (State, Scalars, Out, the constants).
enum Register : int { Rax = 0, Rsp = 4, Rbx = 3, Rbp = 5, R13 = 13, R14 = 14 };

// Where a value has a copy in memory, and in which width it loads from there. Only constants
// exact in a narrower format are kept narrow: single and double operands cost less than 80-bit
// loads.
struct Place {
    enum Width : std::uint8_t { Single, Double, Extended80 };
    int Base = Rsp;
    std::int32_t Displacement = 0;
    Width Size = Extended80;
    bool Known = false;
};

// The width a constant is exact in, read from its bits (a conversion would raise flags).
Place::Width NarrowestWidth(long double V) {
    std::uint64_t Significand;
    std::uint16_t SignExponent;
    std::memcpy(&Significand, &V, 8);
    std::memcpy(&SignExponent, reinterpret_cast<const char*>(&V) + 8, 2);
    const int Exponent = SignExponent & 0x7FFF;
    if (Exponent == 0 && Significand == 0) return Place::Single;
    if (Exponent == 0 || Exponent == 0x7FFF || !(Significand >> 63)) return Place::Extended80;
    const int Unbiased = Exponent - 16383;
    if (Unbiased >= -126 && Unbiased <= 127 && (Significand & ((1ULL << 40) - 1)) == 0)
        return Place::Single;
    if (Unbiased >= -1022 && Unbiased <= 1023 && (Significand & ((1ULL << 11) - 1)) == 0)
        return Place::Double;
    return Place::Extended80;
}

class Assembler {
public:
    std::vector<std::uint8_t> Bytes;

    void Byte(unsigned B) { Bytes.push_back(static_cast<std::uint8_t>(B)); }
    void Bytes2(unsigned A, unsigned B) {
        Byte(A);
        Byte(B);
    }
    void Dword(std::uint32_t D) {
        for (int I = 0; I < 4; ++I) Byte((D >> (8 * I)) & 0xFF);
    }
    void Qword(std::uint64_t Q) {
        for (int I = 0; I < 8; ++I) Byte((Q >> (8 * I)) & 0xFF);
    }
    void PatchDword(std::size_t At, std::uint32_t D) {
        for (int I = 0; I < 4; ++I)
            Bytes[At + I] = static_cast<std::uint8_t>((D >> (8 * I)) & 0xFF);
    }
    // An x87 instruction with a memory operand [Base + Displacement]: Opcode /Digit.
    void Memory(unsigned Opcode, unsigned Digit, int Base, std::int32_t Displacement) {
        if (Base >= 8) Byte(0x41);
        Byte(Opcode);
        Byte(0x80 | (Digit << 3) | (Base & 7));
        if ((Base & 7) == Rsp) Byte(0x24);
        Dword(static_cast<std::uint32_t>(Displacement));
    }
};

// The digit of an operation in the unit's arithmetic encodings (D8 /d, DC /d, D8 C0+8d+i).
enum Digit : unsigned { Add = 0, Mul = 1, Sub = 4, SubR = 5, Div = 6, DivR = 7 };

Digit DigitOf(Kind K, bool Reversed) {
    switch (K) {
        case Kind::Add:
            return Add;
        case Kind::Multiply:
            return Mul;
        case Kind::Subtract:
            return Reversed ? SubR : Sub;
        default:
            return Reversed ? DivR : Div;
    }
}

bool Commutes(Kind K) {
    return K == Kind::Add || K == Kind::Multiply;
}

// How many of A and B an operation reads.
int OperandCount(Kind K) {
    switch (K) {
        case Kind::State:
        case Kind::Scalar:
        case Kind::Constant:
            return 0;
        case Kind::Negate:
        case Kind::Magnitude:
        case Kind::Call1:
        case Kind::Store:
        case Kind::ZeroGuard:
            return 1;
        default:
            return 2;
    }
}

// Allocates the unit's eight registers over the recipe's fixed order: a value is loaded when
// an operation needs it and it is not on the stack; when the stack is full, the value whose next
// use is farthest ahead leaves it, one with a copy in memory before one without (which is
// stored to a spill slot). An operand used for the last time is consumed in place.
class Writer {
public:
    explicit Writer(const Recipe& R)
        : Ops_(R.Operations()), Uses_(Ops_.size()), Places_(Ops_.size()) {
        for (std::size_t N = 0; N < Ops_.size(); ++N) {
            const Recipe::Operation& Op = Ops_[N];
            const int Count = OperandCount(Op.What);
            if (Count >= 1) Uses_[Op.A].push_back(static_cast<std::uint32_t>(N));
            if (Count == 2 && Op.B != Op.A) Uses_[Op.B].push_back(static_cast<std::uint32_t>(N));
        }
        Cursor_.assign(Ops_.size(), 0);
        Spilled_.assign(Ops_.size(), false);
    }

    // The code, with the constants' table filled in (one 16-byte slot each).
    std::vector<std::uint8_t> Write(const Recipe& R, Extended* Constants) {
        for (std::size_t N = 0; N < Ops_.size(); ++N) {
            const Recipe::Operation& Op = Ops_[N];
            if (Op.What == Kind::State) Places_[N] = {Rbx, 16 * std::int32_t(Op.Index)};
            if (Op.What == Kind::Scalar) Places_[N] = {Rbp, 16 * std::int32_t(Op.Index)};
            if (Op.What == Kind::Constant) {
                const long double V = R.Constants()[Op.Index];
                Place P{R14, 16 * std::int32_t(Op.Index), NarrowestWidth(V)};
                unsigned char* Slot = reinterpret_cast<unsigned char*>(Constants + Op.Index);
                std::memset(Slot, 0, 16);
                if (P.Size == Place::Single) {
                    const float F = static_cast<float>(V);  // exact
                    std::memcpy(Slot, &F, sizeof F);
                } else if (P.Size == Place::Double) {
                    const double D = static_cast<double>(V);  // exact
                    std::memcpy(Slot, &D, sizeof D);
                } else {
                    std::memcpy(Slot, &V, 10);
                }
                Places_[N] = P;
            }
            Places_[N].Known =
                Op.What == Kind::State || Op.What == Kind::Scalar || Op.What == Kind::Constant;
        }

        Prologue();
        for (Now_ = 0; Now_ < Ops_.size(); ++Now_) {
            Operation(static_cast<Value>(Now_));
            FreeSlotsOf(Ops_[Now_]);
        }
        while (!Stack_.empty()) PopAt(0);
        A_.Bytes2(0x31, 0xC0);  // xor eax, eax: ran to the end
        const std::size_t Epilogue = A_.Bytes.size();
        A_.Bytes2(0x48, 0x81);  // add rsp, frame
        A_.Byte(0xC4);
        A_.Dword(FrameSize());
        A_.Bytes2(0x41, 0x5E);  // pop r14
        A_.Bytes2(0x41, 0x5D);  // pop r13
        A_.Byte(0x5D);          // pop rbp
        A_.Byte(0x5B);          // pop rbx
        A_.Byte(0xC3);
        for (const auto& [Jump, Depth] : Exits_) {
            A_.PatchDword(Jump, static_cast<std::uint32_t>(A_.Bytes.size() - (Jump + 4)));
            for (std::size_t I = 0; I < Depth; ++I) A_.Bytes2(0xDF, 0xC0);  // ffreep st(0)
            A_.Byte(0xB8);  // mov eax, 1: stopped by a guard
            A_.Dword(1);
            A_.Byte(0xE9);
            A_.Dword(static_cast<std::uint32_t>(Epilogue - (A_.Bytes.size() + 4)));
        }
        A_.PatchDword(FramePatch_, FrameSize());
        return std::move(A_.Bytes);
    }

private:
    // Two 16-byte argument slots for the calls, the spill slots, and 8 bytes that keep the
    // stack aligned to 16 at the calls.
    std::uint32_t FrameSize() const { return 32 + 16 * Slots_ + 8; }

    void Prologue() {
        A_.Byte(0x53);          // push rbx
        A_.Byte(0x55);          // push rbp
        A_.Bytes2(0x41, 0x55);  // push r13
        A_.Bytes2(0x41, 0x56);  // push r14
        A_.Bytes2(0x48, 0x81);  // sub rsp, frame
        A_.Byte(0xEC);
        FramePatch_ = A_.Bytes.size();
        A_.Dword(0);
        A_.Bytes2(0x48, 0x89);  // mov rbx, rdi
        A_.Byte(0xFB);
        A_.Bytes2(0x48, 0x89);  // mov rbp, rsi
        A_.Byte(0xF5);
        A_.Bytes2(0x49, 0x89);  // mov r13, rdx
        A_.Byte(0xD5);
        A_.Bytes2(0x49, 0x89);  // mov r14, rcx
        A_.Byte(0xCE);
    }

    // The first use of V after the operation under way.
    std::uint32_t NextUse(Value V) {
        const std::vector<std::uint32_t>& U = Uses_[V];
        std::uint32_t& C = Cursor_[V];
        while (C < U.size() && U[C] <= Now_) ++C;
        return C < U.size() ? U[C] : Never;
    }
    bool Dies(Value V) { return NextUse(V) == Never; }

    int IndexOf(Value V) const {
        for (std::size_t I = 0; I < Stack_.size(); ++I)
            if (Stack_[I] == V) return static_cast<int>(I);
        return -1;
    }
    bool OnStack(Value V) const { return IndexOf(V) >= 0; }

    void ToTop(Value V) {
        const int I = IndexOf(V);
        if (I > 0) {
            A_.Bytes2(0xD9, 0xC8 + I);  // fxch st(i)
            std::swap(Stack_[0], Stack_[I]);
        }
    }
    void PopAt(int I) {
        if (I == 0) {
            A_.Bytes2(0xDF, 0xC0);  // ffreep st(0)
        } else {
            A_.Bytes2(0xDD, 0xD8 + I);  // fstp st(i)
            Stack_[I] = Stack_[0];
        }
        Stack_.erase(Stack_.begin());
    }
    void StoreTopTo(int Base, std::int32_t Displacement) {
        A_.Memory(0xDB, 7, Base, Displacement);  // fstp tbyte
        Stack_.erase(Stack_.begin());
    }
    void Spill(Value V) {
        std::uint32_t Slot = Slots_;
        if (FreeSlots_.empty()) {
            ++Slots_;
        } else {
            Slot = FreeSlots_.back();
            FreeSlots_.pop_back();
        }
        Places_[V] = {Rsp, std::int32_t(32 + 16 * Slot), Place::Extended80, true};
        Spilled_[V] = true;
        ToTop(V);
        StoreTopTo(Rsp, Places_[V].Displacement);
    }

    void MakeRoom(std::size_t Count, Value Keep1, Value Keep2) {
        while (Stack_.size() > 8 - Count) {
            Value Worst = 0;
            double WorstKey = -1;
            for (const Value V : Stack_) {
                if (V == Keep1 || V == Keep2) continue;
                const std::uint32_t Next = NextUse(V);
                const double Key =
                    (Next == Never ? 1e18 : double(Next)) + (Places_[V].Known ? 0.5 : 0.0);
                if (Key > WorstKey) {
                    WorstKey = Key;
                    Worst = V;
                }
            }
            if (Places_[Worst].Known)
                PopAt(IndexOf(Worst));
            else
                Spill(Worst);
        }
    }
    void Load(Value V, Value Keep) {
        MakeRoom(1, V, Keep);
        const Place& P = Places_[V];
        if (P.Size == Place::Single)
            A_.Memory(0xD9, 0, P.Base, P.Displacement);
        else if (P.Size == Place::Double)
            A_.Memory(0xDD, 0, P.Base, P.Displacement);
        else
            A_.Memory(0xDB, 5, P.Base, P.Displacement);
        Stack_.insert(Stack_.begin(), V);
    }
    void Copy(Value V, Value Keep) {
        MakeRoom(1, V, Keep);
        A_.Bytes2(0xD9, 0xC0 + IndexOf(V));  // fld st(i)
        Stack_.insert(Stack_.begin(), V);
    }
    void Ensure(Value V, Value Keep) {
        if (!OnStack(V)) Load(V, Keep);
    }
    // V on top, ready to be replaced by a result: itself if it is not needed again, else a copy.
    void TopForResult(Value V, Value Keep) {
        Ensure(V, Keep);
        if (Dies(V))
            ToTop(V);
        else
            Copy(V, Keep);
    }
    // A constant not on the stack that the arithmetic can take as a memory operand.
    bool MemoryOperand(Value V) const {
        return !OnStack(V) && Places_[V].Known && Places_[V].Size != Place::Extended80;
    }
    void ArithmeticWithMemory(Digit D, Value V) {
        const Place& P = Places_[V];
        A_.Memory(P.Size == Place::Single ? 0xD8 : 0xDC, D, P.Base, P.Displacement);
    }

    void Binary(Value Result, const Recipe::Operation& Op) {
        const Value L = Op.A, R = Op.B;
        if (L == R) {
            TopForResult(L, L);
            A_.Bytes2(0xD8, 0xC0 + 8 * DigitOf(Op.What, false));  // st = st op st
        } else if (MemoryOperand(R)) {
            TopForResult(L, L);
            ArithmeticWithMemory(DigitOf(Op.What, false), R);
        } else if (MemoryOperand(L)) {
            TopForResult(R, R);
            ArithmeticWithMemory(DigitOf(Op.What, true), L);  // st = memory op st
        } else {
            Ensure(L, R);
            Ensure(R, L);
            const bool LeftDies = Dies(L), RightDies = Dies(R);
            if (LeftDies && RightDies) {
                // The result replaces one operand and the other leaves the stack.
                if (Commutes(Op.What)) {
                    ToTop(L);
                    A_.Bytes2(0xDE, 0xC0 + 8 * DigitOf(Op.What, false) + IndexOf(R));
                    Stack_[IndexOf(R)] = Result;
                } else {
                    // st(i) = st(i) op st: fsubp / fdivp.
                    ToTop(R);
                    const int I = IndexOf(L);
                    A_.Bytes2(0xDE, (Op.What == Kind::Subtract ? 0xE8 : 0xF8) + I);
                    Stack_[I] = Result;
                }
                Stack_.erase(Stack_.begin());
                return;
            }
            if (LeftDies) {
                ToTop(L);
                A_.Bytes2(0xD8, 0xC0 + 8 * DigitOf(Op.What, false) + IndexOf(R));
            } else if (RightDies) {
                ToTop(R);
                A_.Bytes2(0xD8, 0xC0 + 8 * DigitOf(Op.What, true) + IndexOf(L));
            } else {
                Copy(L, R);
                A_.Bytes2(0xD8, 0xC0 + 8 * DigitOf(Op.What, false) + IndexOf(R));
            }
        }
        Stack_[0] = Result;
    }

    // The functions are called with the unit's stack empty, as the calling convention wants:
    // what is needed afterwards and has no copy in memory goes to a spill slot first.
    void Call(Value Result, const Recipe::Operation& Op) {
        const Value Arguments[2] = {Op.A, Op.B};
        const int Count = Op.What == Kind::Call2 ? 2 : 1;
        for (int I = 0; I < Count; ++I) {
            const Value V = Arguments[I];
            if (OnStack(V))
                Copy(V, V);
            else
                Load(V, V);
            StoreTopTo(Rsp, 16 * I);
        }
        while (!Stack_.empty()) {
            const Value V = Stack_[0];
            if (!Dies(V) && !Places_[V].Known)
                Spill(V);
            else
                PopAt(0);
        }
        A_.Bytes2(0x48, 0xB8);  // mov rax, function
        A_.Qword(reinterpret_cast<std::uint64_t>(Op.Function));
        A_.Bytes2(0xFF, 0xD0);  // call rax
        Stack_.insert(Stack_.begin(), Result);
    }

    void Operation(Value N) {
        const Recipe::Operation& Op = Ops_[N];
        switch (Op.What) {
            case Kind::State:
            case Kind::Scalar:
            case Kind::Constant:
                return;  // in memory already
            case Kind::Add:
            case Kind::Subtract:
            case Kind::Multiply:
            case Kind::Divide:
                Binary(N, Op);
                break;
            case Kind::Negate:
            case Kind::Magnitude:
                TopForResult(Op.A, Op.A);
                A_.Bytes2(0xD9, Op.What == Kind::Negate ? 0xE0 : 0xE1);  // fchs, fabs
                Stack_[0] = N;
                break;
            case Kind::Call1:
            case Kind::Call2:
                Call(N, Op);
                break;
            case Kind::Store:
                TopForResult(Op.A, Op.A);
                StoreTopTo(R13, 16 * std::int32_t(Op.Index));
                return;
            case Kind::ZeroGuard:
                TopForResult(Op.A, Op.A);
                A_.Bytes2(0xD9, 0xE4);  // ftst
                A_.Bytes2(0xDF, 0xE0);  // fnstsw ax
                A_.Bytes2(0xDF, 0xC0);  // ffreep st(0)
                Stack_.erase(Stack_.begin());
                // C3 alone (and not C2, C0) is "equal to zero"; unordered sets all three.
                A_.Bytes2(0x66, 0x25);  // and ax, 0x4500
                A_.Bytes2(0x00, 0x45);
                A_.Bytes2(0x66, 0x3D);  // cmp ax, 0x4000
                A_.Bytes2(0x00, 0x40);
                A_.Bytes2(0x0F, 0x85);  // jne exit
                Exits_.push_back({A_.Bytes.size(), Stack_.size()});
                A_.Dword(0);
                return;
        }
        if (Uses_[N].empty()) PopAt(IndexOf(N));
    }

    // The spill slots of the operands used for the last time serve other values from now on.
    void FreeSlotsOf(const Recipe::Operation& Op) {
        const int Count = OperandCount(Op.What);
        if (Count == 0) return;
        for (const Value V : {Op.A, Count == 2 ? Op.B : Op.A}) {
            if (Spilled_[V] && Dies(V)) {
                Spilled_[V] = false;
                FreeSlots_.push_back(std::uint32_t(Places_[V].Displacement - 32) / 16);
            }
        }
    }

    const std::vector<Recipe::Operation>& Ops_;
    std::vector<std::vector<std::uint32_t>> Uses_;
    std::vector<std::uint32_t> Cursor_;
    std::vector<Place> Places_;
    std::vector<Value> Stack_;   // [0] is the top
    std::vector<bool> Spilled_;  // holds a spill slot
    std::vector<std::uint32_t> FreeSlots_;
    std::uint32_t Slots_ = 0;
    std::size_t Now_ = 0;
    std::size_t FramePatch_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> Exits_;  // jump to patch, stack depth
    Assembler A_;
};

}  // namespace

std::uint16_t X87Status() {
    std::uint16_t Status;
    asm volatile("fnstsw %0" : "=m"(Status));
    return Status;
}

void RestoreX87Status(std::uint16_t Status) {
    struct {
        std::uint16_t Control, Unused0, Status, Unused1;
        std::uint32_t Rest[5];
    } Environment;
    static_assert(sizeof Environment == 28);
    asm volatile("fnstenv %0" : "=m"(Environment));
    Environment.Status = Status;
    asm volatile("fldenv %0" : : "m"(Environment));
}

std::shared_ptr<const X87Code> X87Code::Write(const Recipe& R) {
    if (R.Size() > MaxRecipeOperations) return nullptr;
    std::unique_ptr<Extended[]> Constants(new Extended[R.Constants().size() + 1]);
    const std::vector<std::uint8_t> Bytes = Writer(R).Write(R, Constants.get());

    const std::size_t Page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t Length = (Bytes.size() + Page - 1) / Page * Page;
    void* Memory =
        mmap(nullptr, Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Memory == MAP_FAILED) return nullptr;
    std::memcpy(Memory, Bytes.data(), Bytes.size());
    if (mprotect(Memory, Length, PROT_READ | PROT_EXEC) != 0) {
        munmap(Memory, Length);
        return nullptr;
    }
    std::shared_ptr<X87Code> Code(new X87Code);
    Code->Code_ = Memory;
    Code->Length_ = Length;
    Code->Constants_ = std::move(Constants);
    return Code;
}

bool X87Code::Run(const Extended* State, const Extended* Scalars, Extended* Out) const {
    using Entry = int (*)(const Extended*, const Extended*, Extended*, const Extended*);
    return reinterpret_cast<Entry>(Code_)(State, Scalars, Out, Constants_.get()) == 0;
}

X87Code::~X87Code() {
    if (Code_) munmap(Code_, Length_);
}

QUORVANE_EXTENDED_NAMESPACE_END

#else

QUORVANE_EXTENDED_NAMESPACE_BEGIN

std::uint16_t X87Status() {
    return 0;
}
void RestoreX87Status(std::uint16_t) {}
std::shared_ptr<const X87Code> X87Code::Write(const Recipe&) {
    return nullptr;
}
bool X87Code::Run(const Extended*, const Extended*, Extended*) const {
    return false;
}
X87Code::~X87Code() = default;

QUORVANE_EXTENDED_NAMESPACE_END

#endif
