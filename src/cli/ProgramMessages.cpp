/*
 * Puts the program's name before messages and decides when those of the toolkit appear. The
 * handler shares a flag and a list with ToolkitStartWatch: while a watch lives, messages are
 * stored, and its end prints them in order of arrival. A fatal message during that time ends the
 * program instead. PrefixToolkitMessages must run before the watch is made, or messages of the
 * start do not reach the handler.
 */
#include "ProgramMessages.h"

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "CommandLine.h"
#include "ErrorText.h"

void PrintMessage(std::FILE* Stream, const std::string& Text) {
    std::fprintf(Stream, "%s%s\n", MessagePrefix, Text.c_str());
    std::fflush(Stream);
}

bool PrintOutput(const std::string& Text, const char* What) {
    // Cleared so that the cause reported below cannot be left over from an earlier call.
    errno = 0;
    if (std::fputs(Text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    // Saved at once, as the calls that build and print the message may change errno.
    const int Cause = errno;
    PrintMessage(stderr,
                 ErrorBoxText(std::string("Cannot write ") + What + ": " + std::strerror(Cause)));
    return false;
}

namespace {

bool HoldingStartMessages = false;
struct HeldMessage {
    std::string Line;   // as the toolkit formats it
    std::string Cause;  // the bare text
};
std::vector<HeldMessage> HeldStartMessages;

void ToolkitMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const std::string Line = qFormatLogMessage(Type, Context, Text).toLocal8Bit().toStdString();
    if (!HoldingStartMessages) {
        PrintMessage(stderr, Line);
        return;
    }
    if (Type != QtFatalMsg) {
        HeldStartMessages.push_back({Line, Text.toLocal8Bit().toStdString()});
        return;
    }
    // The toolkit gives up and would abort: the first thing it reported is why.
    const std::string Cause = HeldStartMessages.empty() ? Text.toLocal8Bit().toStdString()
                                                        : HeldStartMessages.front().Cause;
    PrintMessage(stderr, ErrorBoxText("Cannot open the windows: " + Cause));
    // _Exit runs no destructors or exit handlers, so the held messages are not printed after the
    // cause.
    std::_Exit(ExitFailure);  // the toolkit is half set up: nothing of it may run any more
}

}  // namespace

void PrefixToolkitMessages() {
    qInstallMessageHandler(ToolkitMessage);
}

ToolkitStartWatch::ToolkitStartWatch() {
    HoldingStartMessages = true;
}

ToolkitStartWatch::~ToolkitStartWatch() {
    HoldingStartMessages = false;
    for (const HeldMessage& Message : HeldStartMessages) PrintMessage(stderr, Message.Line);
    HeldStartMessages.clear();
}
