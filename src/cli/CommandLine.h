#pragma once
// The program's command line. Without options the program opens its windows; the options below
// print or write their result and end the program without opening a display.
//   -h, --help              the options, on standard output
//   -v, --version           the program's name and version
//   --table [--eps TEXT] [--hmin TEXT]
//                           the Go! run without windows, one row per interval as computed
//   --portrait FILE         the picture of one click in the phase portrait window, as PNG
// Exit status: 0 done, 1 the run or the writing failed (message on standard error), 2 a usage
// error.
#include <QStringList>
#include <string>

#include "ShownTexts.h"

struct CommandLine {
    enum TMode { Windows, Help, Version, Table, Portrait, UsageError };
    TMode Mode = Windows;
    // As typed; read like the texts of the two boxes, whose design texts are the defaults.
    std::string EpsText = DefaultEpsText;
    std::string HMinText = DefaultHMinText;
    QString PortraitFile;
    std::string Error;  // what is wrong with a usage error
};

inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// Reads Arguments (the program's name first). The program's own options are read before
// anything could open a display; with ToolkitOptionsLeft, a command line with none of them but
// with the toolkit's options (-platform, -style, ...) gives Windows, to be read again once the
// toolkit has taken its options out.
CommandLine ParseCommandLine(const QStringList& Arguments, bool ToolkitOptionsLeft = false);

std::string HelpText();
std::string VersionText();  // "Quorvane 1.0.0"

// Carries out a command line of any mode but Windows and returns the exit status.
int RunCommandLine(const CommandLine& Line);
