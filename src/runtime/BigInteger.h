/*
 * Holds a number as a vector of 32-bit limbs and works on it limb by limb, with 64-bit
 * intermediates to catch carries and borrows. Zero is the empty vector, and the top limb of any
 * other value is nonzero; BitLength and Compare depend on this form, and Trim restores it where an
 * operation may leave zeros on top. Multiplication, division and the power builders return new
 * numbers, while the small-factor steps, shifts, addition and subtraction change the object in
 * place.
 */
#pragma once
// Unsigned integers of any size for the exact conversions and the exact evaluation of the
// elementary functions: schoolbook arithmetic, small and plain, as only the rare exact paths
// use it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "soft/Wide.h"

namespace exact_arithmetic {

using soft_extended_detail::U128;

// Unsigned integers of any size, 32-bit limbs, least significant first, no leading zero limb.
class Big {
public:
    Big() = default;
    // Zero pushes no limb, and a value of 2^32 or more takes two.
    explicit Big(std::uint64_t V) {
        while (V != 0) {
            Limbs.push_back(static_cast<std::uint32_t>(V));
            V >>= 32;
        }
    }

    bool IsZero() const { return Limbs.empty(); }

    int BitLength() const {
        // The builtin that counts leading zeros is undefined for 0, so the empty case leaves first
        // and the top limb must be nonzero. For 2^32 the limbs are 0 and 1, giving 32 + 32 - 31 =
        // 33.
        if (Limbs.empty()) return 0;
        return static_cast<int>(Limbs.size() - 1) * 32 + 32 - __builtin_clz(Limbs.back());
    }

    // Multiplies by Factor and adds Addend in one pass, with Addend as the first carry. On zero
    // the loop does nothing and a nonzero Addend becomes the first limb.
    void MulAddSmall(std::uint32_t Factor, std::uint32_t Addend) {
        std::uint64_t Carry = Addend;
        for (std::uint32_t& L : Limbs) {
            // At most (2^32 - 1)^2 + 2^32 - 1, which fits 64 bits.
            const std::uint64_t T = std::uint64_t{L} * Factor + Carry;
            L = static_cast<std::uint32_t>(T);
            Carry = T >> 32;
        }
        if (Carry != 0) Limbs.push_back(static_cast<std::uint32_t>(Carry));
        // A Factor of 0 leaves zero limbs behind.
        Trim();
    }

    // Long division from the top limb down, leaving the quotient here and returning the remainder.
    // Divisor must not be 0.
    std::uint32_t DivSmall(std::uint32_t Divisor) {
        std::uint64_t Rest = 0;
        for (std::size_t I = Limbs.size(); I-- > 0;) {
            const std::uint64_t T = (Rest << 32) | Limbs[I];
            // Rest is below Divisor, so the quotient of T fits one limb.
            Limbs[I] = static_cast<std::uint32_t>(T / Divisor);
            Rest = T % Divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(Rest);
    }

    void ShiftLeft(int Bits) {
        // Zero must leave here, since the insertion below would give it zero limbs.
        if (Limbs.empty() || Bits == 0) return;
        const int Whole = Bits / 32, Part = Bits % 32;
        // With Part 0 the shift by 32 - Part would be a full limb width, which is undefined. A
        // shift by 40 has Whole 1 and Part 8.
        if (Part != 0) {
            std::uint32_t Carry = 0;
            for (std::uint32_t& L : Limbs) {
                const std::uint32_t Next = L >> (32 - Part);
                L = (L << Part) | Carry;
                Carry = Next;
            }
            if (Carry != 0) Limbs.push_back(Carry);
        }
        Limbs.insert(Limbs.begin(), static_cast<std::size_t>(Whole), 0u);
    }

    // Shifts right; true when a nonzero bit was shifted out.
    bool ShiftRight(int Bits) {
        if (Bits <= 0) return false;
        const std::size_t Whole = static_cast<std::size_t>(Bits / 32);
        const int Part = Bits % 32;
        bool Lost = false;
        for (std::size_t I = 0; I < std::min(Whole, Limbs.size()); ++I)
            Lost = Lost || Limbs[I] != 0;
        // Everything is shifted out; past this test at least one limb remains, so Limbs[0] exists
        // below.
        if (Whole >= Limbs.size()) {
            Limbs.clear();
            return Lost;
        }
        Limbs.erase(Limbs.begin(), Limbs.begin() + static_cast<std::ptrdiff_t>(Whole));
        if (Part != 0) {
            Lost = Lost || (Limbs[0] & ((1u << Part) - 1)) != 0;
            // Going upward, each limb takes its high bits from a neighbour that has not been
            // shifted yet.
            for (std::size_t I = 0; I < Limbs.size(); ++I) {
                const std::uint32_t High = I + 1 < Limbs.size() ? Limbs[I + 1] : 0;
                Limbs[I] = (Limbs[I] >> Part) | (High << (32 - Part));
            }
        }
        Trim();
        return Lost;
    }

    static int Compare(const Big& A, const Big& B) {
        // Without zero limbs on top, the longer number is the larger.
        if (A.Limbs.size() != B.Limbs.size()) return A.Limbs.size() < B.Limbs.size() ? -1 : 1;
        for (std::size_t I = A.Limbs.size(); I-- > 0;)
            if (A.Limbs[I] != B.Limbs[I]) return A.Limbs[I] < B.Limbs[I] ? -1 : 1;
        return 0;
    }

    // Only as many limbs as this number has are visited, so a larger B would lose its upper part
    // or the final borrow.
    void Subtract(const Big& B)  // *this >= B
    {
        std::int64_t Borrow = 0;
        for (std::size_t I = 0; I < Limbs.size(); ++I) {
            std::int64_t T =
                std::int64_t{Limbs[I]} - Borrow - (I < B.Limbs.size() ? B.Limbs[I] : 0);
            Borrow = T < 0;
            if (T < 0) T += std::int64_t{1} << 32;
            Limbs[I] = static_cast<std::uint32_t>(T);
        }
        Trim();
    }

    void Add(const Big& B) {
        if (Limbs.size() < B.Limbs.size()) Limbs.resize(B.Limbs.size(), 0);
        std::uint64_t Carry = 0;
        for (std::size_t I = 0; I < Limbs.size(); ++I) {
            const std::uint64_t T =
                std::uint64_t{Limbs[I]} + (I < B.Limbs.size() ? B.Limbs[I] : 0) + Carry;
            Limbs[I] = static_cast<std::uint32_t>(T);
            Carry = T >> 32;
        }
        // No Trim is needed: if the top limb wraps to 0, the carry adds a limb of 1 above it.
        if (Carry != 0) Limbs.push_back(static_cast<std::uint32_t>(Carry));
    }

    static Big Multiply(const Big& A, const Big& B) {
        Big R;
        if (A.IsZero() || B.IsZero()) return R;
        R.Limbs.assign(A.Limbs.size() + B.Limbs.size(), 0);
        for (std::size_t I = 0; I < A.Limbs.size(); ++I) {
            std::uint64_t Carry = 0;
            for (std::size_t J = 0; J < B.Limbs.size(); ++J) {
                // The product plus two limb-sized terms is at most 2^64 - 1, so T cannot overflow.
                const std::uint64_t T =
                    std::uint64_t{A.Limbs[I]} * B.Limbs[J] + R.Limbs[I + J] + Carry;
                R.Limbs[I + J] = static_cast<std::uint32_t>(T);
                Carry = T >> 32;
            }
            // Earlier rows end one limb lower, so this position is still 0 and can be assigned
            // rather than added to.
            R.Limbs[I + B.Limbs.size()] = static_cast<std::uint32_t>(Carry);
        }
        R.Trim();
        return R;
    }

    // The top 128 bits (the number shifted so that its leading bit is bit 127) and whether
    // any bit below them is set; Shift receives how far it was shifted right.
    U128 Top128(int& Shift, bool& Sticky) const {
        Big Copy = *this;
        // The number is about V x 2^Shift, with Shift negative below 128 bits: for 1 it is -127
        // and V is 2^127. Zero gives V = 0 with Shift -128.
        Shift = BitLength() - 128;
        if (Shift > 0) {
            Sticky = Copy.ShiftRight(Shift);
        } else {
            Sticky = false;
            Copy.ShiftLeft(-Shift);
        }
        U128 V = 0;
        for (std::size_t I = Copy.Limbs.size(); I-- > 0;) V = (V << 32) | Copy.Limbs[I];
        return V;
    }

    static Big PowerOf(std::uint32_t Base, long Exponent) {
        Big R(1);
        std::uint32_t Chunk = 1;
        int InChunk = 0;
        // Multiply by Base^k in 32-bit chunks.
        const int PerChunk = Base == 10 ? 9 : Base == 5 ? 13 : 1;
        for (long I = 0; I < Exponent; ++I) {
            Chunk *= Base;
            if (++InChunk == PerChunk) {
                R.MulAddSmall(Chunk, 0);
                Chunk = 1;
                InChunk = 0;
            }
        }
        // The factors left from an unfinished chunk, such as 10^2 for 10^11.
        if (InChunk != 0) R.MulAddSmall(Chunk, 0);
        return R;
    }

    static Big PowerOfTwo(int Exponent) {
        Big R(1);
        R.ShiftLeft(Exponent);
        return R;
    }

    // Hexadecimal digits, most significant first.
    static Big FromHex(const char* Hex) {
        Big R;
        for (const char* C = Hex; *C; ++C) {
            const std::uint32_t Digit =
                static_cast<std::uint32_t>(*C <= '9' ? *C - '0' : (*C | 0x20) - 'a' + 10);
            R.MulAddSmall(16, Digit);
        }
        return R;
    }

    // floor(Numerator / Denominator) for a nonzero Denominator, bit by bit, and the remainder.
    static Big Divide(const Big& Numerator, const Big& Denominator, Big* Remainder = nullptr) {
        Big Quotient, Rest;
        const int Bits = Numerator.BitLength();
        // Sized in advance because quotient bits are set by index, from the highest down.
        Quotient.Limbs.assign(Numerator.Limbs.size(), 0);
        for (int I = Bits - 1; I >= 0; --I) {
            Rest.ShiftLeft(1);
            if (Numerator.Bit(I)) {
                // A zero Rest has no limb to take the incoming bit.
                if (Rest.Limbs.empty()) Rest.Limbs.push_back(0);
                Rest.Limbs[0] |= 1;
            }
            // Rest was below Denominator before the doubling, so it is now below twice that and
            // one subtraction is enough. For 7 / 2, Rest becomes 1, 3 and 3, giving the bits 0, 1,
            // 1 and remainder 1.
            if (Compare(Rest, Denominator) >= 0) {
                Rest.Subtract(Denominator);
                Quotient.Limbs[static_cast<std::size_t>(I / 32)] |= 1u << (I % 32);
            }
        }
        Quotient.Trim();
        if (Remainder) *Remainder = Rest;
        return Quotient;
    }

    // Bits beyond the top limb read as 0; Index must not be negative.
    bool Bit(int Index) const {
        const std::size_t Limb = static_cast<std::size_t>(Index / 32);
        return Limb < Limbs.size() && ((Limbs[Limb] >> (Index % 32)) & 1) != 0;
    }

    // The number modulo 2^Bits.
    void KeepLowBits(int Bits) {
        const std::size_t Whole = static_cast<std::size_t>(Bits / 32);
        // The number is already below 2^Bits.
        if (Whole >= Limbs.size()) return;
        Limbs.resize(Whole + 1);
        // When Bits is a multiple of 32 the mask is 0, and Trim then drops this limb.
        Limbs[Whole] &= (1u << (Bits % 32)) - 1;
        Trim();
    }

    // The value modulo 2^64; higher limbs are ignored.
    std::uint64_t Low64() const {
        std::uint64_t V = 0;
        if (Limbs.size() > 1) V = std::uint64_t{Limbs[1]} << 32;
        if (!Limbs.empty()) V |= Limbs[0];
        return V;
    }

private:
    void Trim() {
        while (!Limbs.empty() && Limbs.back() == 0) Limbs.pop_back();
    }

    std::vector<std::uint32_t> Limbs;
};

}  // namespace exact_arithmetic
