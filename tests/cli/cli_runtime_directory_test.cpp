// The runtime folder the program provides when the session gives none: the user's own, private,
// and never one that someone else prepared under the same name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "RuntimeDirectory.h"

namespace {

namespace fs = std::filesystem;

// Tests PrivateRuntimeDirectory inside a temporary folder made afresh for a case and removed with
// its Base object. A case first plants something under the user's own name, then the test checks
// which folder comes back and that it is a real directory of this user with mode 0700. The last
// test works on the process's environment instead and restores it.
class Base {
public:
    Base() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char Template[] = "/tmp/quorvane-test-XXXXXX";
        Path_ = ::mkdtemp(Template);
    }
    ~Base() {
        std::error_code Ignored;
        fs::remove_all(Path_, Ignored);
    }
    const std::string& Path() const { return Path_; }
    // The name must match the one the tested function builds, since the cases plant their
    // obstacles there; user 1000 gets quorvane-runtime-1000.
    std::string Own() const { return Path_ + "/quorvane-runtime-" + std::to_string(::geteuid()); }

private:
    std::string Path_;
};

struct RuntimeCase {
    const char* Name;
    std::function<void(const Base&)> Prepare;  // what lies under the name beforehand
    bool OwnName;  // the folder of the user's name is used, not a fresh one
    bool NeedsRoot;
};
[[maybe_unused]] void PrintTo(const RuntimeCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class RuntimeFolder : public ::testing::TestWithParam<RuntimeCase> {};

TEST_P(RuntimeFolder, IsPrivateToTheUser) {
    const RuntimeCase& C = GetParam();
    if (C.NeedsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    const Base B;
    C.Prepare(B);
    const std::string Got = PrivateRuntimeDirectory(B.Path());
    ASSERT_FALSE(Got.empty());
    if (C.OwnName) {
        EXPECT_EQ(Got, B.Own());
    } else {
        // rfind from position 0 is a starts-with test. The user's own name passes it too, hence
        // the second check.
        EXPECT_EQ(Got.rfind(B.Path() + "/quorvane-runtime-", 0), 0u) << Got;
        EXPECT_NE(Got, B.Own());
    }
    struct stat S {};
    // lstat looks at the link itself; stat would follow a link to a private folder and let it
    // pass.
    ASSERT_EQ(::lstat(Got.c_str(), &S), 0);
    EXPECT_TRUE(S_ISDIR(S.st_mode));
    EXPECT_EQ(S.st_uid, ::geteuid());
    // The mask takes in the setuid, setgid and sticky bits, so the mode must be exactly 0700.
    EXPECT_EQ(S.st_mode & 07777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeFolder,
    ::testing::Values(
        RuntimeCase{"Missing", [](const Base&) {}, true, false},
        RuntimeCase{"AlreadyPrivate",
                    [](const Base& B) { ASSERT_EQ(::mkdir(B.Own().c_str(), 0700), 0); }, true,
                    false},
        RuntimeCase{"OwnButOpenToOthers",
                    [](const Base& B) {
                        ASSERT_EQ(::mkdir(B.Own().c_str(), 0700), 0);
                        // mkdir's mode is cut by the umask: under 077 a requested 0755 would
                        // become 0700 and the case would test nothing. chmod sets it exactly.
                        ASSERT_EQ(::chmod(B.Own().c_str(), 0755), 0);
                    },
                    true, false},
        RuntimeCase{"ALinkToAPrivateFolder",
                    [](const Base& B) {
                        ASSERT_EQ(::mkdir((B.Path() + "/elsewhere").c_str(), 0700), 0);
                        // A relative target resolves from the link's own folder, so this points to
                        // the private folder just made, and the link is the sole reason to refuse
                        // it.
                        ASSERT_EQ(::symlink("elsewhere", B.Own().c_str()), 0);
                    },
                    false, false},
        RuntimeCase{"AFileInTheWay", [](const Base& B) { std::ofstream(B.Own()) << "x"; }, false,
                    false},
        RuntimeCase{"AnotherUsersFolder",
                    [](const Base& B) {
                        ASSERT_EQ(::mkdir(B.Own().c_str(), 0700), 0);
                        ASSERT_EQ(::chown(B.Own().c_str(), 65534, 65534), 0);
                    },
                    false, true}),
    [](const ::testing::TestParamInfo<RuntimeCase>& Info) { return std::string(Info.param.Name); });

TEST(RuntimeFolder, NoneWithoutAPlaceToMakeIt) {
    EXPECT_EQ(PrivateRuntimeDirectory("/nonexistent/quorvane"), "");
}

// The variable is set only when the session gives none, and then to a private folder.
TEST(RuntimeFolder, IsProvidedOnlyWhenNotSet) {
    const char* Before = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may invalidate the pointer. Before then serves only to tell an unset
    // variable from an empty one when restoring.
    const std::string Saved = Before ? Before : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    ProvideRuntimeDirectory();
    EXPECT_STREQ(std::getenv("XDG_RUNTIME_DIR"), "/run/user/1234");
    ::unsetenv("XDG_RUNTIME_DIR");
    ProvideRuntimeDirectory();
    const char* Provided = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(Provided, nullptr);
    // Holds only if a second call gives the same folder again.
    EXPECT_EQ(std::string(Provided), PrivateRuntimeDirectory());
    if (Before)
        ::setenv("XDG_RUNTIME_DIR", Saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
