#include "WholeFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int WriteAll(int Fd, const char* Data, std::size_t Size) {
    while (Size > 0) {
        const ssize_t Written = ::write(Fd, Data, Size);
        if (Written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        Data += Written;
        Size -= std::size_t(Written);
    }
    return 0;
}

// A device, a pipe or a socket: there is nothing to rename, the bytes go straight to it.
int WriteInPlace(const std::string& Path, const void* Data, std::size_t Size) {
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) return errno;
    int Error = WriteAll(Fd, static_cast<const char*>(Data), Size);
    if (::close(Fd) != 0 && Error == 0) Error = errno;
    return Error;
}

mode_t ModeOfANewFile() {
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return 0666 & ~Mask;
}

std::string FolderOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return Path.substr(0, Slash);
}

std::string NameOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

}  // namespace

int WriteWholeFile(const std::string& Path, const void* Data, std::size_t Size) {
    std::string Target = Path;
    struct stat Old {};
    const bool Exists = ::stat(Path.c_str(), &Old) == 0;
    if (!Exists && errno != ENOENT) return errno;
    if (Exists) {
        if (!S_ISREG(Old.st_mode)) return WriteInPlace(Path, Data, Size);
        // A file the user may not write stays as it is, although its folder would let a
        // rename replace it.
        if (::access(Path.c_str(), W_OK) != 0) return errno;
        struct stat Link {};
        if (::lstat(Path.c_str(), &Link) == 0 && S_ISLNK(Link.st_mode)) {
            char* Resolved = ::realpath(Path.c_str(), nullptr);
            if (!Resolved) return errno;
            Target = Resolved;
            std::free(Resolved);
        }
    }

    std::string Temporary = FolderOf(Target) + "/." + NameOf(Target) + ".XXXXXX";
    const int Fd = ::mkostemp(Temporary.data(), O_CLOEXEC);
    if (Fd < 0) return errno;
    int Error = 0;
    if (Exists) {
        // Best effort for the owner: only a privileged user may give a file away.
        if (Old.st_uid != ::geteuid() || Old.st_gid != ::getegid()) {
            [[maybe_unused]] const int Ignored = ::fchown(Fd, Old.st_uid, Old.st_gid);
        }
        if (::fchmod(Fd, Old.st_mode & 07777) != 0) Error = errno;
    } else if (::fchmod(Fd, ModeOfANewFile()) != 0) {
        Error = errno;
    }
    if (Error == 0) Error = WriteAll(Fd, static_cast<const char*>(Data), Size);
    // Some file systems report a full disk only when the data is flushed.
    if (Error == 0 && ::fsync(Fd) != 0) Error = errno;
    if (::close(Fd) != 0 && Error == 0) Error = errno;
    if (Error == 0 && ::rename(Temporary.c_str(), Target.c_str()) != 0) Error = errno;
    if (Error != 0) ::unlink(Temporary.c_str());
    return Error;
}
