#include "ProgramMessages.h"

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include "ErrorText.h"

void PrintMessage(std::FILE* Stream, const std::string& Text) {
    std::fprintf(Stream, "%s%s\n", MessagePrefix, Text.c_str());
    std::fflush(Stream);
}

bool PrintOutput(const std::string& Text, const char* What) {
    errno = 0;
    if (std::fputs(Text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    const int Cause = errno;
    PrintMessage(stderr,
                 ErrorBoxText(std::string("Cannot write ") + What + ": " + std::strerror(Cause)));
    return false;
}

namespace {

void ToolkitMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const QByteArray Line = qFormatLogMessage(Type, Context, Text).toLocal8Bit();
    PrintMessage(stderr, Line.toStdString());
}

}  // namespace

void PrefixToolkitMessages() {
    qInstallMessageHandler(ToolkitMessage);
}
