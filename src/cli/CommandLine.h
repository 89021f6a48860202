#pragma once
// The program's command line. Without options the program opens its windows; the options below
// print or write their result and end the program without opening a display.
//   -h, --help              the options, on standard output
//   -v, --version           the program's name and version
//   --table [--eps TEXT] [--hmin TEXT]
//                           the Go! run without windows, one row per interval as computed
//   --portrait FILE         the picture of one click in the phase portrait window, as PNG
//   --system FILE [--eps TEXT] [--hmin TEXT] [--method NAME] [--errors] [--stats] [--study]
//                           a typed system's table, or its convergence study
//   --eval EXPR|- [--x VALUE]
//                           the value of an expression, with its 80-bit pattern
// Exit status: 0 done, 1 the run or the writing failed or there is no display for the windows
// (message on standard error), 2 a usage error, 128 + N killed by signal N.
#include <QStringList>
#include <optional>
#include <string>
#include <utility>

#include "ShownTexts.h"
#include "EvalCommand.h"
#include "SystemCommand.h"

struct CommandLine {
    enum TMode { Windows, Help, Version, Table, Portrait, System, Eval, UsageError };
    TMode Mode = Windows;
    // As typed, byte for byte, read like the texts of the two boxes; none given, the boxes'
    // design texts with the locale's separator (TableTexts).
    std::optional<std::string> EpsText;
    std::optional<std::string> HMinText;
    std::string PortraitFile;  // the bytes of the name
    SystemOptions Own;         // --system
    EvalOptions Evaluate;      // --eval
    std::string Error;         // what is wrong with a usage error
};

inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// Reads Arguments (the program's name first), each made from its bytes by ArgumentToText, so the
// texts and the file name keep the bytes given. The program's own options are read before
// anything could open a display; with ToolkitOptionsLeft, a command line with none of them but
// with the toolkit's options (-platform, -style, ...) gives Windows, to be read again once the
// toolkit has taken its options out.
CommandLine ParseCommandLine(const QStringList& Arguments, bool ToolkitOptionsLeft = false);

// The accuracy and minimum-step texts of a Table line, the defaults written with Separator.
std::pair<std::string, std::string> TableTexts(const CommandLine& Line, char Separator);

std::string HelpText();     // the defaults written with DecimalSeparator()
std::string VersionText();  // "Quorvane 1.0.0", the copyright and the licence

// Carries out a command line of any mode but Windows and returns the exit status.
int RunCommandLine(const CommandLine& Line);
