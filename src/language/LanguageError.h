#pragma once
// An error in a system's text, with its place: shown compiler-style as
// "FILE:LINE:COLUMN: message" (the message in Russian, for the user).
#include <string>

#include "Errors.h"

class ELanguageError : public Exception {
public:
    // Line and Column count from 1; Column counts characters, not bytes. Line 0: the whole text.
    ELanguageError(int Line, int Column, const std::string& Message);

    int Line() const { return Line_; }
    int Column() const { return Column_; }
    const std::string& Text() const { return Text_; }  // the message alone

    // "FILE:LINE:COLUMN: message", or "FILE: message" for the whole text.
    std::string WithPlace(const std::string& FileName) const;

private:
    int Line_;
    int Column_;
    std::string Text_;
};
