#pragma once
// The text of an error as the error box shows it, and as the command line prints it.
#include <exception>
#include <string>

// The message with a full stop appended when it is not empty and its last character has a code
// above that of the full stop (46).
std::string ErrorBoxText(const std::string& Message);

// The error's message; the whole of it for one of the program's errors, which may quote a NUL
// character.
std::string WholeMessage(const std::exception& E);

// ErrorBoxText of the whole message; "" for EAbort, which the user asked for and which shows
// nothing.
std::string ShownErrorText(const std::exception& E);
