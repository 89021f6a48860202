/*
 * Turns the program's arguments into a CommandLine value and then carries out the mode it names.
 * ParseCommandLine checks the options against each other and records their texts; misuse comes
 * back as a CommandLine of mode UsageError with the reason in it, not as an exception or a printed
 * message. RunCommandLine then sets the locale, runs the mode and returns the exit status. The
 * Options struct holds the declarations for both parsing and the help, so the two cannot differ.
 * Its descriptions take in the decimal separator as it is when the struct is built, so the
 * separator has to be read before the help is made.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include "ArgumentText.h"
#include "DecimalSeparator.h"
#include "Expression.h"
#include "LanguageError.h"
#include "SystemText.h"
#include "PortraitDrawing.h"
#include "PortraitImage.h"
#include "ProgramMessages.h"
#include "ShownTexts.h"
#include "TableRun.h"

#ifndef QUORVANE_VERSION
#error "QUORVANE_VERSION is set by the build"
#endif

namespace {

std::string DefaultText(const char* DesignText) {
    return DesignTextWithSeparator(DesignText, DecimalSeparator());
}

// The parser is asked by these members, not by spelled-out names. A new option needs its member
// here, its place in AddTo and, where it depends on another, a check in ParseCommandLine.
struct Options {
    QCommandLineOption Help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption Version{{"v", "version"},
                               "Show the program's version, copyright and licence and exit."};
    QCommandLineOption Table{
        "table",
        "Run Go! without windows: print the header x;y;z;w and one row per interval x = 1 ... "
        "101, each row as soon as it is computed."};
    // The text means different things by mode: with --table it goes on as typed, with --system
    // ParseCommandLine first checks that it is a number.
    QCommandLineOption Eps{
        "eps",
        "With --table: the accuracy, read like the \"Точность:\" box, with the locale's decimal "
        "separator (default " +
            QString::fromStdString(DefaultText(DefaultEpsText)) +
            "). With --system: replaces the file's eps (a number with . or ,).",
        "TEXT"};
    QCommandLineOption HMin{
        "hmin",
        "With --table: the minimum step, read like the \"Мин. шаг:\" box (default " +
            QString::fromStdString(DefaultText(DefaultHMinText)) +
            "). With --system: replaces the file's hmin.",
        "TEXT"};
    QCommandLineOption Portrait{"portrait",
                                "Write the picture of one click in the phase portrait window (" +
                                    QString::number(PortraitClientWidth) + " x " +
                                    QString::number(PortraitClientHeight) + ") to FILE as PNG.",
                                "FILE.png"};
    QCommandLineOption System{
        "system",
        "Solve the system typed in FILE (- for standard input): print the header x;NAME;... and "
        "one row per output point. The language is in the help of the program's windows and "
        "in quorvane(1).",
        "FILE"};
    QCommandLineOption Eval{
        "eval",
        "Print the value of an expression of the system language (x = 0 unless --x) as TEXT, a "
        "tab and the 20 hexadecimal digits of its 80-bit pattern; with - read one expression a "
        "line from standard input and answer each on its line (a line that is no expression by "
        "its message, in the value's place on standard output).",
        "EXPR"};
    QCommandLineOption XValue{"x", "With --eval: the value of x.", "VALUE"};
    QCommandLineOption Method{
        "method", "With --system: the second half step, from-half (textbook) or from-start.",
        "NAME"};
    QCommandLineOption ErrorColumns{
        "errors",
        "With --system: add err_NAME (the estimated error of each value, ? where it cannot be "
        "told) and digits_NAME (how many of its printed digits are right)."};
    QCommandLineOption ProvenColumns{
        "proven",
        "With --system: add lo_NAME and hi_NAME (a box proven to hold the true solution of the "
        "system as typed, its bounds rounded outwards) and proven_NAME (how many printed digits "
        "it proves)."};
    QCommandLineOption Stats{"stats",
                             "With --system: add passes;rejected;at_hmin;hmin;hmax;hlast for every "
                             "interval (at_hmin: passes accepted only at the minimum step; "
                             "hlast: the closing pass's step)."};
    QCommandLineOption Study{
        "study",
        "With --system: print the convergence study, sweep;method;eps;hmin;passes;rejected;"
        "max_error, for fixed steps and for accuracies, with both schemes, then the fitted "
        "slopes on lines that start with '# '."};

    // Declared without a value name, so the parser does not take the file as the option's value:
    // it arrives as a positional argument, and ParseCommandLine allows one for this option alone.
    QCommandLineOption OwnSystem{
        "own-system",
        "Open the windows with the window \"Своя система уравнений\" in front, and in it the "
        "system file given after the option, if any."};

    void AddTo(QCommandLineParser& Parser) const {
        Parser.setApplicationDescription(
            "Solves the Cauchy problem for a system of three ODEs with third-order Kutta\n"
            "formulas and step doubling, and shows the solution as lists and as a phase\n"
            "portrait. Without options the program opens its windows.");
        // An option left out of this list is unknown to the parser: typing it would be a usage
        // error, and it would be missing from the help, which lists the options in this order.
        Parser.addOptions({Help, Version, Table, Eps, HMin, Portrait, System, Method, ErrorColumns,
                           ProvenColumns, Stats, Study, Eval, XValue, OwnSystem});
        // -platform and the like are the toolkit's, not letters of short options.
        Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    }
};

// Starts from a fresh CommandLine, so nothing read before the fault goes out with the error.
CommandLine Usage(std::string Error) {
    CommandLine Line;
    Line.Mode = CommandLine::UsageError;
    Line.Error = std::move(Error);
    return Line;
}

// An option's value that must be a number of the system language: the reason it is not one,
// or nothing. Told before anything runs, as a usage error.
std::optional<std::string> NotANumber(const char* Option, const std::string& Text) {
    try {
        // The value is thrown away; what counts is whether reading it throws. The run gets the
        // text itself.
        ReadConstantText(Text);
        return std::nullopt;
    } catch (const ELanguageError& E) {
        // Names the option and quotes the text before the reason, in the form --eps 'abc': reason.
        return std::string(Option) + " '" + Text + "': " + E.Text();
    }
}

// The options the toolkit's application object takes out of the command line itself.
bool IsToolkitOption(const QString& Name) {
    // Without leading dashes, as unknownOptionNames() gives them. The list is built once, at the
    // first call.
    static const QStringList Names{"platform",      "platformpluginpath",
                                   "platformtheme", "plugin",
                                   "qmljsdebugger", "qwindowgeometry",
                                   "qwindowicon",   "qwindowtitle",
                                   "reverse",       "session",
                                   "display",       "geometry",
                                   "name",          "title",
                                   "visual",        "style",
                                   "stylesheet",    "widgetcount",
                                   "nograb",        "dograb",
                                   "sync",          "dialogs",
                                   "fontengine"};
    return Names.contains(Name);
}

}  // namespace

// Arguments starts with the program's name, which the parser skips. The order of the checks
// decides which answer wins: an unknown option is reported even beside --help, --help wins over a
// stray argument, and a stray argument wins over --version. ToolkitOptionsLeft tells that the
// toolkit has not yet taken its own options out of the list.
CommandLine ParseCommandLine(const QStringList& Arguments, bool ToolkitOptionsLeft) {
    const Options O;
    QCommandLineParser Parser;
    O.AddTo(Parser);
    // The result is kept and not acted on yet, because a failure may come from nothing but the
    // toolkit's options.
    const bool Parsed = Parser.parse(Arguments);
    // --own-system opens the windows, so the toolkit's options may come with it.
    const bool OwnOption =
        !Parser.optionNames().isEmpty() && Parser.optionNames() != QStringList{"own-system"};
    // So "-platform offscreen" alone is let through for now, while with --table beside it the
    // unknown option is a usage error at once.
    if (ToolkitOptionsLeft && !OwnOption) {
        // The toolkit's options, and the values after them, are judged once it has taken its
        // own out.
        const QStringList Unknown = Parser.unknownOptionNames();
        // std::all_of is true for an empty list. Without the first test a line with no unknown
        // option, such as one with a stray file name, would return here and never reach the checks
        // below.
        if (!Unknown.isEmpty() && std::all_of(Unknown.begin(), Unknown.end(), IsToolkitOption))
            return CommandLine{};
    }
    // The error text may quote an argument, so it goes back through TextToArgument to regain the
    // bytes that were typed.
    if (!Parsed) return Usage(TextToArgument(Parser.errorText()));
    if (Parser.isSet(O.Help)) {
        CommandLine Line;
        Line.Mode = CommandLine::Help;
        return Line;
    }
    const QStringList Positional = Parser.positionalArguments();
    const bool OwnSystem = Parser.isSet(O.OwnSystem);
    // One argument, the file, may stand with --own-system; otherwise none may.
    if (Positional.size() > (OwnSystem ? 1 : 0))
        return Usage("Unexpected argument: " + TextToArgument(Positional.last()));
    // Since --help has returned already, this turns down the remaining options, --version among
    // them.
    if (OwnSystem && Parser.optionNames().size() > 1)
        return Usage("--own-system opens the windows: it goes with no other option.");
    if (OwnSystem) {
        CommandLine Line;
        Line.OwnSystemWindow = true;
        // Only the name is recorded; whether the file can be read is not looked at here.
        if (!Positional.isEmpty()) Line.OwnSystemFile = TextToArgument(Positional.first());
        return Line;
    }
    if (Parser.isSet(O.Version)) {
        CommandLine Line;
        Line.Mode = CommandLine::Version;
        return Line;
    }
    const bool Table = Parser.isSet(O.Table), Portrait = Parser.isSet(O.Portrait),
               System = Parser.isSet(O.System), Eval = Parser.isSet(O.Eval);
    // Each flag counts as 0 or 1, so --table with --eval gives 2 and is refused; none at all is
    // allowed and leads to the default CommandLine at the end.
    if (int(Table) + int(Portrait) + int(System) + int(Eval) > 1)
        return Usage("--table, --portrait, --system and --eval cannot be used together.");
    // From here to the --study checks, options without their mode are refused. This has to come
    // before the modes are read: each branch below looks only at its own options, so a misplaced
    // one would otherwise be dropped without a word.
    if (!Eval && Parser.isSet(O.XValue)) return Usage("--x goes with --eval.");
    if (!Table && !System && (Parser.isSet(O.Eps) || Parser.isSet(O.HMin)))
        return Usage("--eps and --hmin go with --table or --system.");
    if (!System && (Parser.isSet(O.Method) || Parser.isSet(O.ErrorColumns) ||
                    Parser.isSet(O.Stats) || Parser.isSet(O.Study)))
        return Usage("--method, --errors, --stats and --study go with --system.");
    if (!System && Parser.isSet(O.ProvenColumns)) return Usage("--proven goes with --system.");
    // --method, --eps and --hmin are still allowed beside --study; what is refused are the options
    // that add columns to the ordinary table.
    if (Parser.isSet(O.Study) && (Parser.isSet(O.ErrorColumns) || Parser.isSet(O.Stats)))
        return Usage("--study prints a table of its own: no --errors or --stats with it.");
    if (Parser.isSet(O.Study) && Parser.isSet(O.ProvenColumns))
        return Usage("--study prints a table of its own: no --proven with it.");
    CommandLine Line;
    if (Eval) {
        Line.Mode = CommandLine::Eval;
        Line.Evaluate.Expression = TextToArgument(Parser.value(O.Eval));
        // Without --x the text stays unset, which is not the same as an empty one: an empty text
        // would go through the number check below.
        if (Parser.isSet(O.XValue)) Line.Evaluate.XText = TextToArgument(Parser.value(O.XValue));
        if (Line.Evaluate.XText)
            if (auto Wrong = NotANumber("--x", *Line.Evaluate.XText)) return Usage(*Wrong);
        return Line;
    }
    if (System) {
        Line.Mode = CommandLine::System;
        // A reference into Line, so what is filled in here goes out with the return.
        SystemOptions& S = Line.Own;
        S.File = TextToArgument(Parser.value(O.System));
        // "--system=" counts as set but carries an empty value, so isSet alone does not catch it.
        // A lone "-" is not empty and passes.
        if (S.File.empty()) return Usage("--system needs a file name.");
        // A text left unset means the option was not given, which lets the run tell it from a
        // typed value.
        if (Parser.isSet(O.Eps)) S.EpsText = TextToArgument(Parser.value(O.Eps));
        if (Parser.isSet(O.HMin)) S.HMinText = TextToArgument(Parser.value(O.HMin));
        if (Parser.isSet(O.Method)) S.MethodText = TextToArgument(Parser.value(O.Method));
        if (S.EpsText)
            if (auto Wrong = NotANumber("--eps", *S.EpsText)) return Usage(*Wrong);
        if (S.HMinText)
            if (auto Wrong = NotANumber("--hmin", *S.HMinText)) return Usage(*Wrong);
        // The scheme found is used only as a test; the name itself is passed on as text.
        if (S.MethodText && !SchemeNamed(*S.MethodText))
            return Usage("Unknown --method '" + *S.MethodText +
                         "': the schemes are from-half and from-start");
        S.Errors = Parser.isSet(O.ErrorColumns);
        S.Stats = Parser.isSet(O.Stats);
        S.Proven = Parser.isSet(O.ProvenColumns);
        S.Study = Parser.isSet(O.Study);
        return Line;
    }
    if (Table) {
        Line.Mode = CommandLine::Table;
        // Unlike with --system, the texts are not checked here: they go on to RunTable as typed.
        if (Parser.isSet(O.Eps)) Line.EpsText = TextToArgument(Parser.value(O.Eps));
        if (Parser.isSet(O.HMin)) Line.HMinText = TextToArgument(Parser.value(O.HMin));
    } else if (Portrait) {
        Line.Mode = CommandLine::Portrait;
        Line.PortraitFile = TextToArgument(Parser.value(O.Portrait));
        if (Line.PortraitFile.empty()) return Usage("--portrait needs a file name.");
    }
    // Reached by --table and --portrait, and also with no option at all, when Line is still as
    // constructed.
    return Line;
}

// Gives the accuracy first, then the minimum step. A typed text is returned unchanged; only the
// defaults are written with Separator, so the caller must have read the locale's separator before.
std::pair<std::string, std::string> TableTexts(const CommandLine& Line, char Separator) {
    return {Line.EpsText.value_or(DesignTextWithSeparator(DefaultEpsText, Separator)),
            Line.HMinText.value_or(DesignTextWithSeparator(DefaultHMinText, Separator))};
}

std::string HelpText() {
    // Built afresh here, so the defaults quoted in the help carry the separator in force now.
    const Options O;
    QCommandLineParser Parser;
    O.AddTo(Parser);
    // The parser names the program by how it was started, or not at all without an
    // application object: the first line says how to call it.
    QString Text = Parser.helpText();
    // The position of the first line break is also the length replaced, as it starts from 0, so
    // the break itself stays.
    Text.replace(0, Text.indexOf('\n'), "Usage: quorvane [options]");
    // These numbers are plain text, so they have to be kept in step with ExitFailure, ExitUsage
    // and what the run functions return.
    return Text.toStdString() +
           "\nExit status: 0 done, 1 the run or the writing failed or no display for the\n"
           "windows, 2 a usage error, 128 + N killed by signal N (130 for Ctrl+C).\n";
}

// Ends without a line break; RunCommandLine adds it when printing.
std::string VersionText() {
    return std::string("Quorvane ") + QUORVANE_VERSION +
           "\nCopyright 2026 The Quorvane developers\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://www.gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

int RunCommandLine(const CommandLine& Line) {
    // The numbers are read and written with the separator of the user's locale, and the cause
    // of a failure is told in the user's language.
    std::setlocale(LC_ALL, "");
    // Has to follow setlocale, which puts the user's locale in force, and come before the help or
    // the default texts are made, as both use the separator.
    ReadDecimalSeparatorFromLocale();
    switch (Line.Mode) {
        case CommandLine::Help:
            // Help that could not be written counts as a failed run, so a script can notice it by
            // the exit status.
            return PrintOutput(HelpText(), "the help") ? 0 : ExitFailure;
        case CommandLine::Version:
            return PrintOutput(VersionText() + "\n", "the version") ? 0 : ExitFailure;
        case CommandLine::UsageError: {
            std::string Text = Line.Error;
            // The reasons come with and without a full stop ("--x goes with --eval." has one, the
            // unknown --method text has none), so it is added just where missing, before the hint
            // follows as a sentence of its own.
            if (Text.empty() || Text.back() != '.') Text += '.';
            PrintMessage(stderr, Text + " Try 'quorvane --help' for the options.");
            return ExitUsage;
        }
        case CommandLine::Table: {
            // The separator is asked for here, after the locale has been read, so the defaults
            // match the way the numbers are to be read.
            const auto [Eps, HMin] = TableTexts(Line, DecimalSeparator());
            return RunTable(Eps, HMin, stdout, stderr);
        }
        case CommandLine::Portrait:
            return WritePortrait(Line.PortraitFile, stderr);
        case CommandLine::System:
            return RunSystemCommand(Line.Own, stdout, stderr);
        case CommandLine::Eval:
            return RunEvalCommand(Line.Evaluate, stdin, stdout, stderr);
        // Nothing is run for this mode here: it falls out of the switch to the 0 below, and
        // opening the windows is left to the caller.
        case CommandLine::Windows:
            break;
    }
    return 0;
}
