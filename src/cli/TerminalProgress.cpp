#include "TerminalProgress.h"

#include <unistd.h>

#include "ProgramMessages.h"
#include "ProgressText.h"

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

}  // namespace

TerminalProgress::TerminalProgress(std::FILE* Stream, std::FILE* Rows)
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

TerminalProgress::~TerminalProgress() {
    Wipe();
    if (!Stream_) return;
    for (std::size_t I = 0; I < std::size(EndingSignals); ++I)
        sigaction(EndingSignals[I], &Before_[I], nullptr);
}

void TerminalProgress::Show(Extended X) {
    if (!Stream_) return;
    const std::chrono::duration<double, std::milli> Now = std::chrono::steady_clock::now() - Start_;
    if (!Pacer_.Due(Now.count())) return;
    std::fprintf(Stream_, "\r%s%s\033[K", MessagePrefix, TableProgressText(X).c_str());
    std::fflush(Stream_);
    ProgressLineOpen = 1;
}

void TerminalProgress::BeforeRow() {
    if (Shared_) Wipe();
}

void TerminalProgress::Wipe() {
    if (!ProgressLineOpen || !Stream_) return;
    std::fputs("\r\033[K", Stream_);
    std::fflush(Stream_);
    ProgressLineOpen = 0;
}
