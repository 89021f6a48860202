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
#include "ProvenText.h"
#include "RunLimits.h"
#include "StudyText.h"
#include "OwnFaultText.h"
#include "SystemFile.h"
#include "SystemTableText.h"
#include "SystemText.h"
#include "TerminalProgress.h"

namespace {

class EWriteFailed : public Exception {
public:
    // errno is read here, so this must be thrown right after the call that failed.
    EWriteFailed() : Exception(std::string("Cannot write the table: ") + std::strerror(errno)) {}
};

// An option's text read as a number of the language; its errors name the option.
Extended OptionValue(const char* Option, const std::string& Text) {
    try {
        return ReadConstantText(Text);
    } catch (const ELanguageError& E) {
        // Line and column are 0, as a place inside the option's text would be taken for one in the
        // file.
        throw ELanguageError(0, 0, std::string(Option) + " '" + Text + "': " + E.Text());
    }
}

RunSettings SettingsFor(const TypedSystem& System, const SystemOptions& Options) {
    RunSettings S = SettingsOf(System);
    // The options are read in a fixed order, so with several bad ones the first of --eps, --hmin
    // and --method is reported.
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
        Points = OutputPoints(Settings, System.Places);
        // A run that could never end is refused before any row, at the setting that causes
        // it; a setting an option replaced has no place in the file. The study's cases have
        // accuracies and steps of their own: only its points can make them endless.
        SettingPlaces Places = System.Places;
        if (Options.EpsText) Places[static_cast<std::size_t>(Setting::Eps)] = {};
        if (Options.HMinText) Places[static_cast<std::size_t>(Setting::HMin)] = {};
        RunSettings Checked = Settings;
        if (Options.Study) Checked.Eps = 1;
        RefuseEndlessSettings(Checked, Points, Places);
    } catch (const ELanguageError& E) {
        PrintMessage(Errors, E.WithPlace(Options.File));
        return 1;
    } catch (const ENeverEnds& E) {
        PrintMessage(Errors, ShownErrorText(E));
        return 1;
    }
    TerminalProgress Shown(Errors, Out);
    std::optional<OwnProven> Proven;
    const auto SayWhereProvingStopped = [&] {
        if (Proven && Proven->Stopped()) PrintMessage(Errors, Proven->StopText());
    };
    const OwnPlan Plan{std::move(System), Settings, std::move(Points)};
    try {
        if (Options.Study) {
            const OwnStudyBasis Basis = OwnStudyBasisOf(Plan);
            Write(StudyHeader());
            const std::vector<StudyResult> Results = RunOwnStudy(Basis);
            for (const StudyResult& R : Results) Write(StudyRow(R));
            Write(StudySlopeLines(Results));
            return 0;
        }
        const SystemTableColumns Columns{Options.Errors, Options.Stats};
        const std::size_t N = Plan.System.Names.size();
        // --proven: the boxes at every point first (a run of their own), their cells at the
        // end of each row; x0's row shows the enclosure of the initial values.
        if (Options.Proven) Proven = ProveOwnPlan(Plan);
        const auto WithProven = [&](std::string Row, const OwnRow& R) {
            if (!Proven) return Row;
            Row.insert(Row.size() - 1, ProvenRowCells(R.Values, R.Boxes, N));
            return Row;
        };
        std::string Header = OwnTableHeader(Plan.System, Columns);
        if (Proven) Header.insert(Header.size() - 1, ProvenHeaderCells(Plan.System.Names));
        Write(Header);
        PassWatch Watch;
        Watch.Poll = [&Shown](Extended X, Extended) { Shown.Show(X); };
        // Each row is written with its errors as soon as it is computed.
        RunOwnPlan(
            Plan, Watch,
            [&](const OwnRow& Row) { Write(WithProven(OwnRowText(Row, N, Columns), Row)); },
            Options.Errors, {}, Proven ? &*Proven : nullptr);
        SayWhereProvingStopped();
    } catch (const std::exception& E) {
        // A fault at run time placed at its operation: «sys.txt:1:7: деление на ноль при x = 0,5
        // (уравнение для y)».
        Shown.Wipe();
        SayWhereProvingStopped();
        if (const std::string Text = OwnRunErrorText(E, Plan.System, Options.File); !Text.empty())
            PrintMessage(Errors, Text);
        return 1;
    }
    return 0;
}
