#include "SystemCommand.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "ErrorText.h"
#include "Errors.h"
#include "Expression.h"
#include "LanguageError.h"
#include "OwnRun.h"
#include "ProgramMessages.h"
#include "StudyText.h"
#include "SystemFile.h"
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
    const OwnPlan Plan{std::move(System), Settings, std::move(Points)};
    try {
        if (Options.Study) {
            const OwnStudyBasis Basis = OwnStudyBasisOf(Plan);
            Write(StudyHeader());
            for (const StudyResult& R : RunOwnStudy(Basis)) Write(StudyRow(R));
            return 0;
        }
        const SystemTableColumns Columns{Options.Errors, Options.Stats};
        const std::size_t N = Plan.System.Names.size();
        Write(SystemTableHeader(Plan.System.Names, Columns));
        PassWatch Watch;
        Watch.Poll = [&Shown](Extended X, Extended) { Shown.Show(X); };
        // Each row is written with its errors as soon as it is computed.
        RunOwnPlan(
            Plan, Watch, [&](const OwnRow& Row) { Write(OwnRowText(Row, N, Columns)); },
            Options.Errors);
    } catch (const std::exception& E) {
        Shown.Wipe();
        if (const std::string Text = ShownErrorText(E); !Text.empty()) PrintMessage(Errors, Text);
        return 1;
    }
    return 0;
}
