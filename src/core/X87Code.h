#pragma once
// A Recipe (Recipe.h) as machine code for the x87 unit, written when it is first needed: the
// operations in the recipe's order, each rounded once under the control word
// InitFloatingPoint sets, as the compiled C++ of the same operations rounds them, so the
// results and the fault flags are the same to the bit. What the code gains over C++ is the
// unit's register stack: values stay on it between their uses, and only those waiting longest
// go to memory when it is full (the compilers spill nearly every extended real).
//
// The encoding stays our own bytes rather than an assembler library (asmjit, packaged by
// Debian, has the x87 instructions, labels and relocations): the code uses some thirty fixed
// forms of a dozen instructions and a single kind of forward jump (the guards' exits, patched
// once at the end), so a library would replace a few dozen lines while adding a shared library
// to every package and build that runs the code, and the register allocation, the part that
// carries the risk, stays ours either way. What guards the bytes is the differential tests
// (tests/engine/core_made_code_test.cpp and the language fuzzer): every bit and flag of the
// code against the program's steps and the C++ pass.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Extended.h"
#include "Recipe.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

#if QUORVANE_EXTENDED_IS_LONG_DOUBLE && defined(__x86_64__) && defined(__GNUC__)
#define QUORVANE_HAVE_X87_CODE 1
#else
#define QUORVANE_HAVE_X87_CODE 0
#endif

// Longer recipes are left to the C++ they describe (some megabytes of code at this length).
inline constexpr std::size_t MaxRecipeOperations = 200'000;

// The unit's status word, and back to a status word read before (its exception flags among it),
// the rest of the unit's environment kept: code stopped by a guard leaves the flags it raised
// to whoever does its work again.
std::uint16_t X87Status();
void RestoreX87Status(std::uint16_t Status);

class X87Code {
public:
    // The recipe as code; nullptr where there is no x87 unit or no GNU calling convention to
    // run it with, where the system refuses executable memory, or for a recipe over
    // MaxRecipeOperations. The code keeps no state: one copy serves any number of threads.
    static std::shared_ptr<const X87Code> Write(const Recipe& R);

    // Runs the code on State, Scalars and Out (the recipe's indices into each). False when a
    // ZeroGuard stopped it: Out is then partly written.
    bool Run(const Extended* State, const Extended* Scalars, Extended* Out) const;

    ~X87Code();
    X87Code(const X87Code&) = delete;
    X87Code& operator=(const X87Code&) = delete;

private:
    X87Code() = default;
    void* Code_ = nullptr;
    std::size_t Length_ = 0;
    std::unique_ptr<Extended[]> Constants_;
};

QUORVANE_EXTENDED_NAMESPACE_END
