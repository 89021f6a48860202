#pragma once
// Every failure of the program is an exception of one of these kinds, carrying the message that
// the default error display shows. Messages are UTF-8.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
    std::string Message() const { return what(); }
};

// The user stopped the work: the error display shows nothing for it.
class EAbort : public Exception {
public:
    EAbort();
};

// Text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point faults.
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};
class EOverflow : public EMathError {
public:
    EOverflow();
};

// Guarded integer arithmetic.
class EIntOverflow : public Exception {
public:
    EIntOverflow();
};
class ERangeError : public Exception {
public:
    ERangeError();
};
