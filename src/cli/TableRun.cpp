/*
 * Streams the Go! run as a table: GoRun calls back after each interval and the callback writes the
 * row, while Watch's poll updates the progress line. A standard exception ends the run with status
 * 1 and leaves the rows already written in place.
 */
#include "TableRun.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include "ErrorText.h"
#include "Errors.h"
#include "GoRun.h"
#include "ProgramMessages.h"
#include "TerminalProgress.h"
#include "ResultLines.h"
#include "RunLimits.h"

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
    TerminalProgress Shown(Errors, Out);
    PassWatch Watch;
    Watch.Poll = [&Shown](Extended X, Extended) { Shown.Show(X); };
    try {
        // Written before GoRun converts the texts, so a bad accuracy text still leaves the header
        // on Out.
        Write(TableHeader());
        GoRun(EpsText, HMinText, Watch, [&](int N, const SystemState& State) {
            Shown.BeforeRow();
            Write(TableRow(N, State));
        });
    } catch (const std::exception& E) {
        // Wiped first, or the message would be written after the progress text on the same line.
        Shown.Wipe();
        if (const std::string Text = ShownErrorText(E); !Text.empty()) PrintMessage(Errors, Text);
        return 1;
    }
    return 0;
}
