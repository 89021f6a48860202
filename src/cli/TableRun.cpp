#include "TableRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <unistd.h>
#include "ErrorText.h"
#include "Errors.h"
#include "GoRun.h"
#include "ProgramMessages.h"
#include "ProgressPacer.h"
#include "ProgressText.h"
#include "ResultLines.h"
#include "RunLimits.h"

namespace {

// The terminal of a progress line that is showing, for a signal that ends the program.
volatile std::sig_atomic_t ProgressLineOpen = 0;
int ProgressTerminal = -1;

// Ctrl+C and the like: the progress line is ended so that the shell's prompt starts on a line
// of its own; then the signal ends the program as it would have (status 128 + N).
extern "C" void EndProgressLineAndDie(int Signal) {
    if (ProgressLineOpen) {
        [[maybe_unused]] const ssize_t Ignored = ::write(ProgressTerminal, "\n", 1);
    }
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

constexpr int EndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// A progress line on a terminal: the x reached, at the windows' pace but from the first pass on
// (a line costs the terminal nothing to show). When the rows go to the same terminal, the line
// is wiped before each row.
class Progress {
public:
    Progress(std::FILE* Stream, std::FILE* Rows)
        : Stream_(isatty(fileno(Stream)) ? Stream : nullptr), Shared_(isatty(fileno(Rows))) {
        if (!Stream_) return;
        ProgressTerminal = fileno(Stream_);
        struct sigaction Action {};
        Action.sa_handler = EndProgressLineAndDie;
        sigemptyset(&Action.sa_mask);
        for (std::size_t I = 0; I < std::size(EndingSignals); ++I) {
            sigaction(EndingSignals[I], &Action, &Before_[I]);
            // A signal the user has told the program to ignore (nohup) stays ignored.
            if (Before_[I].sa_handler == SIG_IGN) sigaction(EndingSignals[I], &Before_[I], nullptr);
        }
    }
    ~Progress() {
        Wipe();
        if (!Stream_) return;
        for (std::size_t I = 0; I < std::size(EndingSignals); ++I)
            sigaction(EndingSignals[I], &Before_[I], nullptr);
    }
    void Show(Extended X) {
        if (!Stream_) return;
        const std::chrono::duration<double, std::milli> Now =
            std::chrono::steady_clock::now() - Start_;
        if (!Pacer_.Due(Now.count())) return;
        std::fprintf(Stream_, "\r%s%s\033[K", MessagePrefix, TableProgressText(X).c_str());
        std::fflush(Stream_);
        ProgressLineOpen = 1;
    }
    void BeforeRow() {
        if (Shared_) Wipe();
    }
    void Wipe() {
        if (!ProgressLineOpen || !Stream_) return;
        std::fputs("\r\033[K", Stream_);
        std::fflush(Stream_);
        ProgressLineOpen = 0;
    }

private:
    std::FILE* Stream_;
    bool Shared_;
    const std::chrono::steady_clock::time_point Start_ = std::chrono::steady_clock::now();
    ProgressPacer Pacer_{0};
    struct sigaction Before_[std::size(EndingSignals)]{};
};

}  // namespace

int RunTable(const std::string& EpsText, const std::string& HMinText, std::FILE* Out,
             std::FILE* Errors) {
    // A row that cannot be written (a full disk, a closed file) ends the run as a failure
    // rather than a table reported complete.
    class EWriteFailed : public Exception {
    public:
        EWriteFailed()
            : Exception(std::string("Cannot write the table: ") + std::strerror(errno)) {}
    };
    const auto Write = [Out](const std::string& Text) {
        if (std::fputs(Text.c_str(), Out) < 0 || std::fflush(Out) != 0) throw EWriteFailed();
    };
    Progress Shown(Errors, Out);
    PassWatch Watch;
    Watch.Poll = [&Shown](Extended X, Extended) { Shown.Show(X); };
    try {
        Write(TableHeader());
        GoRun(EpsText, HMinText, Watch, [&](int N, const SystemState& State) {
            Shown.BeforeRow();
            Write(TableRow(N, State));
        });
    } catch (const std::exception& E) {
        Shown.Wipe();
        if (const std::string Text = ShownErrorText(E); !Text.empty()) PrintMessage(Errors, Text);
        return 1;
    }
    return 0;
}
