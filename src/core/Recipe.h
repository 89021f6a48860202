#pragma once
// A straight list of extended-real operations, each to be rounded once, in the order a piece of
// code does them: what the x87 code writer (X87Code.h) turns into machine code. Each operation
// defines one value, named by its place in the list. Values read from memory are inputs (a
// state value or a scalar, by index) and constants; results leave through stores.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Extended.h"

QUORVANE_EXTENDED_NAMESPACE_BEGIN

class Recipe {
public:
    using Value = std::uint32_t;
    using Function1 = Extended (*)(Extended);
    using Function2 = Extended (*)(Extended, Extended);

    enum class Kind : std::uint8_t {
        State,     // Index: the state value read
        Scalar,    // Index: the scalar read
        Constant,  // Index: into Constants
        Add,
        Subtract,
        Multiply,
        Divide,
        Negate,
        Magnitude,
        Call1,      // Function1 of A
        Call2,      // Function2 of A and B
        Store,      // Out[Index] = A (defines no value worth naming)
        ZeroGuard,  // unless A is exactly zero, the code stops at once and says so
    };

    struct Operation {
        Kind What;
        Value A = 0, B = 0;
        std::uint32_t Index = 0;
        void* Function = nullptr;
    };

    Value State(std::uint32_t Index) { return Push({Kind::State, 0, 0, Index}); }
    Value Scalar(std::uint32_t Index) { return Push({Kind::Scalar, 0, 0, Index}); }
    // One value for each distinct constant, however often it is asked for.
    Value Constant(Extended V);
    Value Add(Value A, Value B) { return Push({Kind::Add, A, B}); }
    Value Subtract(Value A, Value B) { return Push({Kind::Subtract, A, B}); }
    Value Multiply(Value A, Value B) { return Push({Kind::Multiply, A, B}); }
    Value Divide(Value A, Value B) { return Push({Kind::Divide, A, B}); }
    Value Negate(Value A) { return Push({Kind::Negate, A}); }
    Value Magnitude(Value A) { return Push({Kind::Magnitude, A}); }
    Value Call(Function1 F, Value A) {
        return Push({Kind::Call1, A, 0, 0, reinterpret_cast<void*>(F)});
    }
    Value Call(Function2 F, Value A, Value B) {
        return Push({Kind::Call2, A, B, 0, reinterpret_cast<void*>(F)});
    }
    void Store(Value A, std::uint32_t Index) { Push({Kind::Store, A, 0, Index}); }
    void ZeroGuard(Value A) { Push({Kind::ZeroGuard, A}); }

    const std::vector<Operation>& Operations() const { return Operations_; }
    const std::vector<Extended>& Constants() const { return Constants_; }
    std::size_t Size() const { return Operations_.size(); }

private:
    Value Push(const Operation& Op) {
        Operations_.push_back(Op);
        return static_cast<Value>(Operations_.size() - 1);
    }

    std::vector<Operation> Operations_;
    std::vector<Extended> Constants_;
    std::map<std::pair<std::uint64_t, std::uint16_t>, Value> ConstantValues_;  // by their bits
};

QUORVANE_EXTENDED_NAMESPACE_END
