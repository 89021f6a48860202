#include "OwnSystemFile.h"

#include <QDir>
#include <cerrno>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LanguageError.h"
#include "NameBytes.h"
#include "OwnFileTexts.h"
#include "OwnSystemTexts.h"
#include "SourceText.h"
#include "WholeFile.h"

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

OwnFileRead Refused(std::string Why) {
    OwnFileRead Read;
    Read.Refusal = std::move(Why);
    return Read;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Text as the editor shows it, and the form it had.
OwnFileRead Shown(std::string Bytes) {
    OwnFileRead Read;
    if (Bytes.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0) {
        Read.Form.ByteOrderMark = true;
        Bytes.erase(0, ByteOrderMark.size());
    }
    std::size_t Ends = 0, CrLfEnds = 0;
    for (std::size_t P = Bytes.find('\n'); P != std::string::npos; P = Bytes.find('\n', P + 1)) {
        ++Ends;
        if (P > 0 && Bytes[P - 1] == '\r') ++CrLfEnds;
    }
    Read.Form.CrLf = Ends > 0 && CrLfEnds == Ends;
    if (Read.Form.CrLf) {
        std::string Lf;
        Lf.reserve(Bytes.size());
        for (std::size_t P = 0; P < Bytes.size(); ++P)
            if (!(Bytes[P] == '\r' && P + 1 < Bytes.size() && Bytes[P + 1] == '\n')) Lf += Bytes[P];
        Bytes = std::move(Lf);
    }
    Read.Text = std::move(Bytes);
    return Read;
}

std::string InForm(const std::string& Text, OwnFileForm Form) {
    std::string Bytes = Form.ByteOrderMark ? std::string(ByteOrderMark) : std::string();
    Bytes.reserve(Bytes.size() + Text.size());
    for (const char C : Text) {
        if (C == '\n' && Form.CrLf) Bytes += '\r';
        Bytes += C;
    }
    return Bytes;
}

}  // namespace

std::string FileNameBytes(const QString& FileName) {
    return NameTextToBytes(FileName.toStdU16String());
}

QString FileNameOfBytes(const std::string& Bytes) {
    return QString::fromStdU16String(NameBytesToText(Bytes));
}

QString AbsoluteFileName(const QString& FileName) {
    if (FileName.isEmpty() || FileName.startsWith(QLatin1Char('/'))) return FileName;
    return QDir::currentPath() + QLatin1Char('/') + FileName;
}

OwnFileRead ReadOwnSystemFile(const QString& FileName) {
    const std::string Path = FileNameBytes(FileName);
    // Looked at first, so that a pipe is never opened at all ...
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0) return Refused(OwnFileErrorText(errno));
    if (!S_ISREG(Info.st_mode)) return Refused(OwnNotARegularFile(KindOf(Info.st_mode)));
    // ... and opened without waiting, in case another file took its name meanwhile.
    const Descriptor In{::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (In.Fd < 0) return Refused(OwnFileErrorText(errno));
    if (::fstat(In.Fd, &Info) != 0) return Refused(OwnFileErrorText(errno));
    if (!S_ISREG(Info.st_mode)) return Refused(OwnNotARegularFile(KindOf(Info.st_mode)));

    // One byte beyond the language's limit is enough for the language to refuse the text.
    std::string Text;
    Text.resize(MaxTextBytes + 1);
    std::size_t Got = 0;
    while (Got < Text.size()) {
        const ssize_t N = ::read(In.Fd, Text.data() + Got, Text.size() - Got);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return Refused(OwnFileErrorText(errno));
        if (N == 0) break;
        Got += std::size_t(N);
    }
    Text.resize(Got);
    // The language's own checks: its limit, UTF-8 throughout (with the place of the first byte
    // that is not), its longest line.
    try {
        SplitSourceLines(Text);
    } catch (const ELanguageError& E) {
        return Refused(OwnErrorMessage(E.Line(), E.Column(), E.Text()));
    }
    return Shown(std::move(Text));
}

OwnFileWrite WriteOwnSystemFile(const QString& FileName, const std::string& Text,
                                OwnFileForm Form) {
    const std::string Bytes = InForm(Text, Form);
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
