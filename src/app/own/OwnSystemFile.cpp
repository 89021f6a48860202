#include "OwnSystemFile.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArgumentText.h"
#include "AtomicFile.h"
#include "LanguageError.h"
#include "OwnFileTexts.h"
#include "OwnSystemTexts.h"
#include "SourceText.h"

namespace {

OwnFileKind KindOf(mode_t Mode) {
    if (S_ISREG(Mode)) return OwnFileKind::Regular;
    if (S_ISDIR(Mode)) return OwnFileKind::Folder;
    if (S_ISFIFO(Mode)) return OwnFileKind::Fifo;
    if (S_ISSOCK(Mode)) return OwnFileKind::Socket;
    if (S_ISBLK(Mode)) return OwnFileKind::BlockDevice;
    if (S_ISCHR(Mode)) return OwnFileKind::CharDevice;
    return OwnFileKind::Other;
}

// Closes the descriptor however the reading ends.
struct Descriptor {
    int Fd;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

}  // namespace

std::string FileNameBytes(const QString& FileName) {
    return TextToArgument(FileName);
}

QString FileNameOfBytes(const std::string& Bytes) {
    return ArgumentToText(Bytes);
}

QString AbsoluteFileName(const QString& FileName) {
    if (FileName.isEmpty() || FileName.startsWith(QLatin1Char('/'))) return FileName;
    return QDir::currentPath() + QLatin1Char('/') + FileName;
}

OwnFileRead ReadOwnSystemFile(const QString& FileName) {
    const std::string Path = FileNameBytes(FileName);
    // Looked at first, so that a pipe is never opened at all ...
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0) return {{}, OwnFileErrorText(errno)};
    if (!S_ISREG(Info.st_mode)) return {{}, OwnNotARegularFile(KindOf(Info.st_mode))};
    // ... and opened without waiting, in case another file took its name meanwhile.
    const Descriptor In{::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (In.Fd < 0) return {{}, OwnFileErrorText(errno)};
    if (::fstat(In.Fd, &Info) != 0) return {{}, OwnFileErrorText(errno)};
    if (!S_ISREG(Info.st_mode)) return {{}, OwnNotARegularFile(KindOf(Info.st_mode))};

    // One byte beyond the language's limit is enough for the language to refuse the text.
    std::string Text;
    Text.resize(MaxTextBytes + 1);
    std::size_t Got = 0;
    while (Got < Text.size()) {
        const ssize_t N = ::read(In.Fd, Text.data() + Got, Text.size() - Got);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return {{}, OwnFileErrorText(errno)};
        if (N == 0) break;
        Got += std::size_t(N);
    }
    Text.resize(Got);
    // The language's own checks: its limit, UTF-8 throughout (with the place of the first byte
    // that is not), its longest line.
    try {
        SplitSourceLines(Text);
    } catch (const ELanguageError& E) {
        return {{}, OwnErrorMessage(E.Line(), E.Column(), E.Text())};
    }
    return {std::move(Text), {}};
}

OwnFileWrite WriteOwnSystemFile(const QString& FileName, const std::string& Bytes) {
    const std::string Path = FileNameBytes(FileName);
    OwnFileWrite Result;
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) == 0 && !S_ISREG(Info.st_mode)) {
        const OwnFileKind Kind = KindOf(Info.st_mode);
        if (Kind != OwnFileKind::CharDevice) {
            Result.Refusal = OwnSaveRefused(Kind);
            return Result;
        }
        Result.InPlace = true;
    }
    // A regular file is replaced whole or left as it was; a device is written in place.
    if (const int Error = WriteWholeFile(Path, Bytes.data(), Bytes.size()); Error != 0)
        Result.Refusal = OwnFileErrorText(Error);
    return Result;
}
