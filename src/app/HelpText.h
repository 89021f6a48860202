#pragma once
// The program's help page (F1), in Russian, as HTML: the system that is solved, the method,
// what the accuracy and the minimum step do, each window and button, long runs and the decimal
// separator. Numbers in it are written with Separator, as the windows write theirs.
#include <string>

inline constexpr const char* HelpCaption = "Справка";

std::string HelpPage(char Separator);
