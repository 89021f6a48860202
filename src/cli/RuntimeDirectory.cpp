#include "RuntimeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder is the user's alone: a folder, not a link to one, owned by the user, 0700.
bool IsPrivate(const std::string& Path) {
    struct stat S {};
    if (::lstat(Path.c_str(), &S) != 0) return false;
    return S_ISDIR(S.st_mode) && S.st_uid == ::geteuid() && (S.st_mode & 07777) == 0700;
}

}  // namespace

std::string PrivateRuntimeDirectory(const std::string& Base) {
    const std::string Path = Base + "/quorvane-runtime-" + std::to_string(::geteuid());
    if (::mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST) return "";
    // The umask may have taken bits away; a folder of our own with other bits is mended.
    struct stat S {};
    if (::lstat(Path.c_str(), &S) == 0 && S_ISDIR(S.st_mode) && S.st_uid == ::geteuid() &&
        (S.st_mode & 07777) != 0700)
        ::chmod(Path.c_str(), 0700);
    if (IsPrivate(Path)) return Path;
    std::string Fresh = Base + "/quorvane-runtime-XXXXXX";
    return ::mkdtemp(Fresh.data()) ? Fresh : "";
}

void ProvideRuntimeDirectory() {
    const char* Set = std::getenv("XDG_RUNTIME_DIR");
    if (Set && *Set) return;
    const std::string Path = PrivateRuntimeDirectory();
    if (!Path.empty()) ::setenv("XDG_RUNTIME_DIR", Path.c_str(), 1);
}
