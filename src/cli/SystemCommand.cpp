#include "SystemCommand.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

#include "ErrorText.h"
#include "AccuracyJudge.h"
#include "Errors.h"
#include "Expression.h"
#include "LanguageError.h"
#include "ProgramMessages.h"
#include "Reference.h"
#include "Study.h"
#include "StudyText.h"
#include "OwnFaultText.h"
#include "SystemFile.h"
#include "SystemRun.h"
#include "SystemTableText.h"
#include "SystemText.h"
#include "TerminalProgress.h"

namespace {

class EWriteFailed : public Exception {
public:
    EWriteFailed() : Exception(std::string("Cannot write the table: ") + std::strerror(errno)) {}
};

// An option's text read as a number of the language; its errors name the option.
Extended OptionValue(const char* Option, const std::string& Text) {
    try {
        return ReadConstantText(Text);
    } catch (const ELanguageError& E) {
        throw ELanguageError(0, 0, std::string(Option) + " '" + Text + "': " + E.Text());
    }
}

RunSettings SettingsFor(const TypedSystem& System, const SystemOptions& Options) {
    RunSettings S = SettingsOf(System);
    if (Options.EpsText) S.Eps = OptionValue("--eps", *Options.EpsText);
    if (Options.HMinText) S.HMin = OptionValue("--hmin", *Options.HMinText);
    if (Options.MethodText) {
        const std::optional<Scheme> M = SchemeNamed(*Options.MethodText);
        if (!M)
            throw ELanguageError(
                0, 0, "--method '" + *Options.MethodText + "': есть from-half и from-start");
        S.Method = *M;
    }
    return S;
}

}  // namespace

int RunSystemCommand(const SystemOptions& Options, std::FILE* Out, std::FILE* Errors) {
    const auto Write = [Out](const std::string& Text) {
        if (std::fputs(Text.c_str(), Out) < 0 || std::fflush(Out) != 0) throw EWriteFailed();
    };
    TypedSystem System;
    RunSettings Settings;
    std::vector<Extended> Points;
    try {
        System = ReadSystem(ReadSystemFile(Options.File));
        Settings = SettingsFor(System, Options);
        Points = OutputPoints(Settings);
    } catch (const ELanguageError& E) {
        std::fprintf(Errors, "%s\n", E.WithPlace(Options.File).c_str());
        std::fflush(Errors);
        return 1;
    }
    TerminalProgress Shown(Errors, Out);
    try {
        // Compiled once, for the run, its reference and the study's threads.
        const CompiledSystem F = Compile(System.RightSides);
        if (Options.Study) {
            const ReferenceSolution Reference =
                SolveReference(F, Settings.X0, System.Initial, Points);
            Write(StudyHeader());
            for (const StudyResult& R : RunStudy(F, Settings.X0, System.Initial, Points, Reference))
                Write(StudyRow(R));
            return 0;
        }
        const SystemTableColumns Columns{Options.Errors, Options.Stats};
        Write(SystemTableHeader(System.Names, Columns));
        PassWatch Watch;
        Watch.Poll = [&Shown](Extended X, Extended) { Shown.Show(X); };
        const std::size_t N = System.Names.size();
        std::vector<ValueAccuracy> Accuracy(N);
        // Each row is written with its errors as soon as it is computed.
        std::optional<AccuracyJudge> Judge;
        if (Options.Errors) Judge.emplace(F, Settings.X0, System.Initial, Points);
        RunSystem(
            F, {Settings.X0, Points, Settings.Eps, Settings.HMin, Settings.Method}, System.Initial,
            Watch,
            [&](std::size_t K, Extended X, const Extended* State, const IntervalStats& Stats) {
                if (Judge) Judge->Judge(K, State, Accuracy.data());
                Write(SystemTableRow(X, State, N, Columns, Accuracy.data(), Stats));
            });
    } catch (const std::exception& E) {
        // A fault at run time placed at its equation: «sys.txt:1:6: деление на ноль при x = 0,5
        // (уравнение для y)».
        Shown.Wipe();
        if (const std::string Text = OwnRunErrorText(E, System, Options.File); !Text.empty())
            PrintMessage(Errors, Text);
        return 1;
    }
    return 0;
}
