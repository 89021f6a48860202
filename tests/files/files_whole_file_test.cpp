// Writing the picture file whole or not at all: the old file survives every failure, no
// temporary file is left behind, and the mode is that of the old file or the one the umask gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "WholeFile.h"

namespace {

// Names are bytes here: the file system's own calls, no text conversion on the way.
std::string ReadAll(const std::string& Path) {
    // Anything but a regular file, a folder included, reads as "<missing>", so the cases expecting
    // that text cover both an absent file and a folder under the name. A link is followed to its
    // target.
    if (!std::filesystem::is_regular_file(Path)) return "<missing>";
    std::ifstream File(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), {});
}

void Put(const std::string& Path, const std::string& Text, mode_t Mode) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(Path, std::ios::binary) << Text;
    ASSERT_EQ(ReadAll(Path), Text);
    // chmod ignores the umask, so the old file gets exactly Mode; creation alone would give 0644
    // under umask 022.
    ASSERT_EQ(::chmod(Path.c_str(), Mode), 0);
}

mode_t ModeOf(const std::string& Path) {
    struct stat S {};
    // Masks off the file type bits, so a regular file's 0100640 becomes 0640. A failed stat gives
    // 0.
    return ::stat(Path.c_str(), &S) == 0 ? S.st_mode & 07777 : 0;
}

using Names = std::vector<std::string>;

Names Entries(const std::string& Folder) {
    Names List;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        List.push_back(Entry.path().filename().string());
    // Directory iteration has no set order; sorting lets the result be compared with a fixed list,
    // which must itself be in sorted order.
    std::sort(List.begin(), List.end());
    return List;
}

const std::string NewText = "the new picture";

// A folder of its own, optionally a small file system mounted on it.
class Folder {
public:
    explicit Folder(const char* MountOptions = nullptr) {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char Template[] = "/tmp/quorvane-test-XXXXXX";
        Top_ = ::mkdtemp(Template);
        // The folder under test lies one level below the temporary one, so that it can serve as a
        // mount point and Top_ stays outside the mount.
        Path_ = Top_ + "/f";
        ::mkdir(Path_.c_str(), 0755);
        if (MountOptions) Mounted_ = ::mount("tmpfs", Path_.c_str(), "tmpfs", 0, MountOptions) == 0;
    }
    ~Folder() {
        // Unmounting comes first, since a mount point cannot be removed. MNT_DETACH takes it out
        // of the tree even if something still uses it.
        if (Mounted_) ::umount2(Path_.c_str(), MNT_DETACH);
        // With an error code remove_all reports failure of the file system calls without throwing,
        // which a destructor must not do.
        std::error_code Ignored;
        std::filesystem::remove_all(Top_, Ignored);
    }
    bool Mounted() const { return Mounted_; }
    bool RemountReadOnly() {
        // MS_REMOUNT changes the flags of the existing mount, so the files already in it stay.
        return ::mount("tmpfs", Path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::string operator/(const char* Name) const { return Path_ + "/" + Name; }
    const std::string& Path() const { return Path_; }

private:
    std::string Top_;
    std::string Path_;
    bool Mounted_ = false;
};

struct WriteCase {
    const char* Name;
    mode_t Umask;
    // Makes the old state in the folder and returns the path to write.
    std::function<std::string(const Folder&)> Prepare;
    int Error;
    // Relative to the folder; for the link case it is the target, not the path written.
    const char* Read;          // the file whose contents are checked afterwards
    const char* ExpectedText;  // nullptr: the new text
    mode_t ExpectedMode;       // 0: not checked
    Names ExpectedEntries;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
[[maybe_unused]] void PrintTo(const WriteCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class WholeFile : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WholeFile, IsReplacedOrLeftAsItWas) {
    const WriteCase& C = GetParam();
    Folder F;
    // The umask belongs to the whole process. It is set after the folder is made, so only Prepare
    // and the write run under it, and put back before the checks.
    const mode_t OldMask = ::umask(C.Umask);
    std::string Path;
    // A failed ASSERT inside Put returns from Put alone; this macro makes it end the test as well.
    ASSERT_NO_FATAL_FAILURE(Path = C.Prepare(F));
    const int Error = WriteWholeFile(Path, NewText.data(), NewText.size());
    ::umask(OldMask);
    EXPECT_EQ(Error, C.Error) << std::strerror(Error);
    EXPECT_EQ(ReadAll(F / C.Read), C.ExpectedText ? std::string(C.ExpectedText) : NewText);
    if (C.ExpectedMode) {
        EXPECT_EQ(ModeOf(F / C.Read), C.ExpectedMode);
    }
    // The full listing is compared, so a leftover temporary file under whatever name fails the
    // case.
    EXPECT_EQ(Entries(F.Path()), C.ExpectedEntries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFile,
    ::testing::Values(WriteCase{"NewFileUnderUmask022",
                                022,
                                [](const Folder& F) { return F / "p.png"; },
                                0,
                                "p.png",
                                nullptr,
                                0644,
                                {"p.png"}},
                      WriteCase{"NewFileUnderUmask077",
                                077,
                                [](const Folder& F) { return F / "p.png"; },
                                0,
                                "p.png",
                                nullptr,
                                0600,
                                {"p.png"}},
                      WriteCase{"ReplacedFileKeepsItsMode",
                                022,
                                [](const Folder& F) {
                                    // 0604 differs from the 0644 a new file gets under umask 022,
                                    // so the check tells a kept mode from a fresh one.
                                    Put(F / "p.png", "old", 0604);
                                    return F / "p.png";
                                },
                                0,
                                "p.png",
                                nullptr,
                                0604,
                                {"p.png"}},
                      WriteCase{"NameWithBytesThatAreNoUtf8",
                                022,
                                [](const Folder& F) { return F / "bad\xff.png"; },
                                0,
                                "bad\xff.png",
                                nullptr,
                                0644,
                                {"bad\xff.png"}},
                      WriteCase{"LinkStaysALinkToTheNewFile",
                                022,
                                [](const Folder& F) {
                                    Put(F / "target.png", "old", 0640);
                                    // The target is relative and resolves against the link's own
                                    // folder. EXPECT is used because ASSERT returns void, which
                                    // does not compile in a lambda returning a string.
                                    EXPECT_EQ(::symlink("target.png", (F / "link.png").c_str()), 0);
                                    return F / "link.png";
                                },
                                0,
                                "target.png",
                                nullptr,
                                0640,
                                {"link.png", "target.png"}},
                      WriteCase{"MissingFolder",
                                022,
                                [](const Folder& F) { return F / "none/p.png"; },
                                ENOENT,
                                "none/p.png",
                                "<missing>",
                                0,
                                {}},
                      WriteCase{"AFolderInTheWay",
                                022,
                                [](const Folder& F) {
                                    ::mkdir((F / "p.png").c_str(), 0755);
                                    return F / "p.png";
                                },
                                EISDIR,
                                "p.png",
                                "<missing>",
                                0,
                                {"p.png"}}),
    [](const ::testing::TestParamInfo<WriteCase>& Info) { return std::string(Info.param.Name); });

// A device is written in place; /dev/full fails as a full disk does.
TEST(WholeFileOnADevice, IsWrittenInPlace) {
    EXPECT_EQ(WriteWholeFile("/dev/null", NewText.data(), NewText.size()), 0);
    EXPECT_EQ(WriteWholeFile("/dev/full", NewText.data(), NewText.size()), ENOSPC);
}

// A file system with room for the old file but not for a second one beside it, then the same
// file system read-only. Mounting needs the right to; without it the test is skipped.
TEST(WholeFileOnAFullDisk, LeavesTheOldFileAndNoTemporaryFile) {
    // 64k is 65536 bytes: with the old 40000 in place at most 25536 are left, too few for another
    // 40000.
    Folder F("size=64k");
    if (!F.Mounted()) GTEST_SKIP() << "cannot mount a file system here";
    const std::string Old(40000, 'o');
    Put(F / "p.png", Old, 0640);
    // The new text would fit if the old file were truncated first, so ENOSPC shows that the old
    // one still held its space. The different letter exposes any mixing.
    const std::string Big(40000, 'b');
    EXPECT_EQ(WriteWholeFile(F / "p.png", Big.data(), Big.size()), ENOSPC);
    EXPECT_EQ(ReadAll(F / "p.png"), Old);
    EXPECT_EQ(ModeOf(F / "p.png"), 0640u);
    EXPECT_EQ(Entries(F.Path()), Names{"p.png"});

    // Fatal on failure, because the EROFS checks below mean nothing on a writable mount.
    ASSERT_TRUE(F.RemountReadOnly());
    EXPECT_EQ(WriteWholeFile(F / "p.png", NewText.data(), NewText.size()), EROFS);
    // A name that does not exist yet must fail the same way and, as the last listing checks, leave
    // no entry.
    EXPECT_EQ(WriteWholeFile(F / "q.png", NewText.data(), NewText.size()), EROFS);
    EXPECT_EQ(ReadAll(F / "p.png"), Old);
    EXPECT_EQ(Entries(F.Path()), Names{"p.png"});
}

}  // namespace
