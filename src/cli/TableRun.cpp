#include "TableRun.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>
#include <unistd.h>
#include "ErrorText.h"
#include "Errors.h"
#include "GoRun.h"
#include "ProgressText.h"
#include "ResultLines.h"
#include "RunLimits.h"

namespace {

// A progress line on a terminal: the x reached, at most ten times a second. When the rows go to
// the same terminal, the line is wiped before each row.
class Progress {
public:
    Progress(std::FILE* Stream, std::FILE* Rows)
        : Stream_(isatty(fileno(Stream)) ? Stream : nullptr), Shared_(isatty(fileno(Rows))) {}
    ~Progress() { Wipe(); }
    void Show(Extended X) {
        if (!Stream_) return;
        const auto Now = std::chrono::steady_clock::now();
        if (Started_ && Now - Last_ < std::chrono::milliseconds(100)) return;
        Started_ = true;
        Last_ = Now;
        Visible_ = true;
        std::fprintf(Stream_, "\r%s\033[K", TableProgressText(X).c_str());
        std::fflush(Stream_);
    }
    void BeforeRow() {
        if (Shared_) Wipe();
    }
    void Wipe() {
        if (!Visible_) return;
        std::fputs("\r\033[K", Stream_);
        std::fflush(Stream_);
        Visible_ = false;
    }

private:
    std::FILE* Stream_;
    bool Shared_;
    bool Started_ = false;
    bool Visible_ = false;
    std::chrono::steady_clock::time_point Last_{};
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
        std::fprintf(Errors, "%s\n", ShownErrorText(E).c_str());
        return 1;
    }
    return 0;
}
