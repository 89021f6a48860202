// The own-system window's Open and Save on the files a student (or an adversarial tester) can
// give it: only regular files open, never more than the language allows, only UTF-8; a pipe
// never holds the window, not even as the last file at the next start; a device is written in
// place or refused, never replaced; a failed save names its cause and leaves the old bytes; a
// name that is not UTF-8 is taken byte for byte.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "AppTesting.h"
#include "LineNumberEditor.h"
#include "OwnSystemFile.h"
#include "OwnSystemTexts.h"
#include "OwnSystemWindow.h"

namespace {

// Narrows WhenModal to one window class. Action is copied into the handler because the handler
// runs later, after this function has returned.
template <class T>
void WhenModalOf(std::function<void(T*)> Action) {
    WhenModal([Action](QWidget* Modal) {
        auto* Box = qobject_cast<T*>(Modal);
        // ASSERT_NE returns from this handler only, so Action never receives a null box; the test
        // itself goes on, marked failed.
        ASSERT_NE(Box, nullptr) << "another modal window came up";
        Action(Box);
    });
}

// The text of the message box that Action brings up ("" when none came), the box closed.
std::string BoxSaidBy(const std::function<void()>& Action) {
    std::string Said;
    // The handler is set before Action runs, since a modal box holds Action up until something
    // closes it. The text is read before accept() ends the box.
    WhenModalOf<QMessageBox>([&Said](QMessageBox* Box) {
        Said = Box->text().toStdString();
        Box->accept();
    });
    Action();
    Pump();
    return Said;
}

// Read in binary and through istreambuf_iterator, which skips no white space, so CR, LF and a
// byte-order mark all count in a comparison. A missing file gives "".
std::string Bytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// An existing file is cut to nothing first. The temporary stream closes at the end of the
// statement, so the bytes are in the file before the caller's next step.
void Write(const std::string& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary) << Text;
}

// lstat looks at the name itself, not at what a link points to, and the S_IFMT mask drops the
// permission bits. A missing path is of no kind: false, whatever Kind is.
bool Is(const std::string& Path, mode_t Kind) {
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0 && (Info.st_mode & S_IFMT) == Kind;
}

// A character device like /dev/null, made in Folder where this user may (root), else /dev/null
// itself, which no save may replace.
std::string NullDevice(const std::string& Folder) {
    const std::string Made = Folder + "/null";
    // Major 1, minor 3 is the null device on Linux. With a node of its own in Folder, a save that
    // wrongly replaced the device would harm only that node, not the system's.
    if (::mknod(Made.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return Made;
    return "/dev/null";
}

constexpr const char* Cp1251 = "y' = -y  # \xcf\xf0\xe8\xec\xe5\xf0\ny(0) = 1\n";  // «Пример»

// Gives each test a fresh folder and a fresh window holding a small valid system. The settings
// folder is shared by the tests of a suite, so TearDown has to take the remembered file out of it.
class OwnSystemFiles : public ::testing::Test {
protected:
    // The settings are redirected before the first window is made, because a window looks up the
    // last file as it is constructed. Each suite derived from this fixture runs this again and
    // gets a folder of its own.
    static void SetUpTestSuite() {
        Settings_ = new QTemporaryDir();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings_->path());
    }
    static void TearDownTestSuite() {
        delete Settings_;
        Settings_ = nullptr;
    }
    void SetUp() override {
        HideAllWindows();
        ASSERT_TRUE(Files.isValid());
        Folder = Files.path().toStdString();
        W.emplace();
        W->findChild<TLineNumberEditor*>()->setPlainText(QStringLiteral("y' = -y\ny(0) = 1\n"));
    }
    void TearDown() override {
        // W is empty when SetUp stopped at its assertion, as TearDown runs even then. With the
        // changed mark cleared, no unsaved text is left to ask about.
        if (W) W->findChild<TLineNumberEditor*>()->document()->setModified(false);
        W.reset();
        // Removed once the window is gone; otherwise the next test's window would start with this
        // test's file.
        QSettings(QStringLiteral("quorvane"), QStringLiteral("quorvane"))
            .remove(QLatin1String(TOwnSystemWindow::LastFileKey));
    }
    std::string Text() const {
        return W->findChild<TLineNumberEditor*>()->toPlainText().toStdString();
    }
    static QString Name(const std::string& PathBytes) { return FileNameOfBytes(PathBytes); }

    QTemporaryDir Files;
    std::string Folder;
    // Optional, so that SetUp can make the window after the other windows are hidden and TearDown
    // can destroy it before the settings are cleaned.
    std::optional<TOwnSystemWindow> W;
    static QTemporaryDir* Settings_;
};
QTemporaryDir* OwnSystemFiles::Settings_ = nullptr;

struct OpenCase {
    const char* Name;
    // A function rather than a path: the folder exists only while a test runs, long after the
    // cases are registered.
    std::function<std::string(const std::string& Folder)> Make;  // the path to open
    const char* Reason;                                          // after "...файл PATH: "
};
PRINTED_BY_NAME(OpenCase)

class OwnSystemOpenRefused : public OwnSystemFiles,
                             public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OwnSystemOpenRefused, SaysWhyAndKeepsTheTextAndTheFile) {
    const std::string Path = GetParam().Make(Folder);
    const std::string Before = Text();
    // Starts as true, so the check below passes only if OpenFile really returned false.
    bool Opened = true;
    const std::string Said = BoxSaidBy([&] { Opened = W->OpenFile(Name(Path)); });
    EXPECT_FALSE(Opened);
    EXPECT_EQ(Said, OwnOpenFailed(Path, GetParam().Reason));
    EXPECT_EQ(Text(), Before);
    EXPECT_TRUE(W->FileName().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OwnSystemOpenRefused,
    ::testing::Values(
        OpenCase{"Fifo",
                 [](const std::string& F) {
                     const std::string P = F + "/pipe.txt";
                     // A pipe without a writer blocks a plain open for reading, so a window that
                     // opened it that way would hang here.
                     EXPECT_EQ(::mkfifo(P.c_str(), 0600), 0);
                     return P;
                 },
                 "это именованный канал (FIFO), а не обычный файл; открываются только обычные "
                 "файлы"},
        OpenCase{"EndlessDevice", [](const std::string&) { return std::string("/dev/zero"); },
                 "это символьное устройство, а не обычный файл; открываются только обычные "
                 "файлы"},
        OpenCase{"Folder", [](const std::string& F) { return F; },
                 "это папка, а не обычный файл; открываются только обычные файлы"},
        OpenCase{"FiveMegabytes",
                 [](const std::string& F) {
                     const std::string P = F + "/big.txt";
                     // Line feeds are valid UTF-8, so the length alone, 5000000 against the limit
                     // of 4000000, is what gets this file refused.
                     Write(P, std::string(5'000'000, '\n'));
                     return P;
                 },
                 "текст системы длиннее 4000000 байт"},
        OpenCase{"Cp1251",
                 [](const std::string& F) {
                     const std::string P = F + "/cp1251.txt";
                     Write(P, Cp1251);
                     return P;
                 },
                 "Строка 1, столбец 12: текст не в кодировке UTF-8 (байт 207)"},
        OpenCase{"Missing", [](const std::string& F) { return F + "/none.txt"; },
                 "нет такого файла или папки"}));

TEST_F(OwnSystemFiles, AFifoAsTheLastFileDoesNotHoldTheNextStart) {
    const std::string Pipe = Folder + "/pipe.txt";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    // Stored as a QByteArray, the form that keeps a path's bytes. It must be written before Next
    // is made, which reads it in its constructor.
    QSettings(QStringLiteral("quorvane"), QStringLiteral("quorvane"))
        .setValue(QLatin1String(TOwnSystemWindow::LastFileKey), QByteArray::fromStdString(Pipe));
    // Blocking in open() here would stop the test until its time runs out.
    TOwnSystemWindow Next;
    EXPECT_TRUE(Next.FileName().isEmpty());
    EXPECT_EQ(Next.findChild<TLineNumberEditor*>()->toPlainText(), QString::fromUtf8(OwnStartText));
}

TEST_F(OwnSystemFiles, ANameThatIsNotUtf8IsOpenedSavedAndRememberedByteForByte) {
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so an ordinary conversion to text and
    // back would lose them.
    const std::string Path = Folder + "/sys\xff\xfe.txt";  // Latin-1 "ÿþ"
    Write(Path, "y' = -2*x*y\ny(0) = 1\n");
    ASSERT_TRUE(W->OpenFile(Name(Path)));
    EXPECT_EQ(Text(), "y' = -2*x*y\ny(0) = 1\n");
    EXPECT_EQ(FileNameBytes(W->FileName()), Path);

    // Without a change, a save that wrote nothing would pass the comparison of bytes below.
    W->findChild<TLineNumberEditor*>()->appendPlainText(QStringLiteral("# changed"));
    ASSERT_TRUE(W->SaveTo(W->FileName()));
    EXPECT_EQ(Bytes(Path), Text());
    TOwnSystemWindow Next;  // the last file, found again by its bytes
    EXPECT_EQ(FileNameBytes(Next.FileName()), Path);
    EXPECT_EQ(Next.findChild<TLineNumberEditor*>()->toPlainText().toStdString(), Text());
    ::unlink(Path.c_str());  // QTemporaryDir lists names through text and could not remove it
}

TEST_F(OwnSystemFiles, WhatIsOpenedIsSavedBackByteForByte) {
    // A byte-order mark, CR LF line ends, a tab and Cyrillic in a comment.
    const std::string Original = "\xEF\xBB\xBFy' = -y\t# \xD1\x83\r\ny(0) = 1\r\n";
    const std::string Path = Folder + "/windows.txt";
    Write(Path, Original);
    ASSERT_TRUE(W->OpenFile(Name(Path)));
    // The editor's text separates lines with a bare LF, so the CR LF ends must be restored on
    // saving for the bytes to match.
    ASSERT_TRUE(W->SaveTo(W->FileName()));
    EXPECT_EQ(Bytes(Path), Original);
}

TEST_F(OwnSystemFiles, ACharacterDeviceIsWrittenInPlaceAndStaysADevice) {
    const std::string Device = NullDevice(Folder);
    W->findChild<TLineNumberEditor*>()->appendPlainText(QStringLiteral("# changed"));
    const std::string Said = BoxSaidBy([&] { EXPECT_TRUE(W->SaveTo(Name(Device))); });
    EXPECT_EQ(Said, "Текст записан в устройство " + Device +
                        " на месте (это не обычный файл); файлом окна оно не стало.");
    // A save that wrote a new file and renamed it over the target would leave a regular file here.
    EXPECT_TRUE(Is(Device, S_IFCHR)) << Device << " was replaced";
    // The text has gone out but has no file of its own, so the window stays unnamed and the text
    // still counts as unsaved.
    EXPECT_TRUE(W->FileName().isEmpty());
    EXPECT_TRUE(W->Modified());
}

struct SaveCase {
    const char* Name;
    std::function<std::string(const std::string& Folder)> Make;  // the target, made
    mode_t Kind;  // what the target stays (0: nothing, as before)
    const char* Reason;
};
PRINTED_BY_NAME(SaveCase)

class OwnSystemSaveRefused : public OwnSystemFiles,
                             public ::testing::WithParamInterface<SaveCase> {};

TEST_P(OwnSystemSaveRefused, SaysWhyAndLeavesTheTarget) {
    const std::string Path = GetParam().Make(Folder);
    bool Saved = true;
    const std::string Said = BoxSaidBy([&] { Saved = W->SaveTo(Name(Path)); });
    EXPECT_FALSE(Saved);
    EXPECT_EQ(Said, OwnSaveFailed(Path, GetParam().Reason));
    // Kind 0 stands for a target that never existed: there the check is that no regular file
    // appeared under its name.
    if (GetParam().Kind != 0)
        EXPECT_TRUE(Is(Path, GetParam().Kind));
    else
        EXPECT_FALSE(Is(Path, S_IFREG));
    EXPECT_TRUE(W->FileName().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OwnSystemSaveRefused,
    ::testing::Values(
        SaveCase{"Fifo",
                 [](const std::string& F) {
                     const std::string P = F + "/pipe.txt";
                     EXPECT_EQ(::mkfifo(P.c_str(), 0600), 0);
                     return P;
                 },
                 S_IFIFO,
                 "это именованный канал (FIFO), а не обычный файл: запись в него ждала бы "
                 "читателя; ничего не записано"},
        SaveCase{"Folder", [](const std::string& F) { return F; }, S_IFDIR,
                 "это папка, а не обычный файл; ничего не записано"},
        SaveCase{"MissingFolder", [](const std::string& F) { return F + "/none/sys.txt"; }, 0,
                 "нет такого файла или папки"}));

// A small file system of its own, mounted where this user may (root), as the command line's
// full-disk test does.
class OwnSystemSmallDisk : public OwnSystemFiles {
protected:
    void SetUp() override {
        OwnSystemFiles::SetUp();
        Disk = Folder + "/disk";
        ASSERT_EQ(::mkdir(Disk.c_str(), 0755), 0);
        // Skipping in SetUp leaves out the test body but not TearDown, which finds Mounted still
        // false and unmounts nothing.
        if (::mount("tmpfs", Disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a file system here (" << std::strerror(errno)
                         << "; needs root)";
        Mounted = true;
    }
    void TearDown() override {
        // Unmounted before the temporary folder is removed, as a mount point cannot be deleted.
        // MNT_DETACH lets this succeed even if something on the disk is still open.
        if (Mounted) ::umount2(Disk.c_str(), MNT_DETACH);
        OwnSystemFiles::TearDown();
    }
    // The target saved once, then the rest of the disk filled.
    std::string SavedThenFull() {
        const std::string Path = Disk + "/sys.txt";
        // Saved while there is still room, so that the later, failing save has old bytes to
        // preserve.
        EXPECT_TRUE(W->SaveTo(Name(Path)));
        const std::string Filler = Disk + "/filler";
        const int Fd = ::open(Filler.c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string Block(4096, 'x');
        // Whole blocks go first, at most 65536 / 4096 = 16 of them; the single bytes after them
        // use up whatever a block no longer fits into.
        while (::write(Fd, Block.data(), Block.size()) > 0) {
        }
        while (::write(Fd, Block.data(), 1) > 0) {
        }
        ::close(Fd);
        return Path;
    }
    // The message of a failed save onto Path; the old bytes and the folder's files unchanged.
    void ExpectRefused(const std::string& Path, const char* Reason) {
        const std::string Old = Bytes(Path);
        // Makes the text differ from the saved bytes and grow by a line of 2000 characters, so a
        // partial or completed write would show in the comparison with Old.
        W->findChild<TLineNumberEditor*>()->appendPlainText(QString(2000, QLatin1Char('#')));
        bool Saved = true;
        EXPECT_EQ(BoxSaidBy([&] { Saved = W->SaveTo(Name(Path)); }), OwnSaveFailed(Path, Reason));
        EXPECT_FALSE(Saved);
        EXPECT_EQ(Bytes(Path), Old);
        EXPECT_TRUE(W->Modified());
        // The table's save returns the bare reason, without the path or a message box, and must
        // leave no started file behind.
        EXPECT_EQ(W->SaveTableTo(Name(Disk + "/table.csv")), Reason);
        EXPECT_FALSE(Is(Disk + "/table.csv", S_IFREG));
    }

    std::string Disk;
    bool Mounted = false;
};

TEST_F(OwnSystemSmallDisk, AFullDiskIsNamedAndTheOldBytesStay) {
    const std::string Path = SavedThenFull();
    ExpectRefused(Path, "на диске не осталось места");
}

TEST_F(OwnSystemSmallDisk, AReadOnlyDiskIsNamedAndTheOldBytesStay) {
    const std::string Path = Disk + "/sys.txt";
    ASSERT_TRUE(W->SaveTo(Name(Path)));
    // A remount changes the flags of the mounted file system and keeps its files, so the text
    // saved a moment ago is still there to be compared.
    ASSERT_EQ(::mount("tmpfs", Disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ExpectRefused(Path, "файловая система только для чтения");
}

TEST_F(OwnSystemFiles, AFileThisUserMayNotWriteIsNamedAndStays) {
    // Permission bits do not stop root, so the save would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
    const std::string Path = Folder + "/locked.txt";
    Write(Path, "y' = y\n");
    // Only the file is locked; its folder stays writable. Replacing the file by a rename would
    // therefore get past these bits, and the expected refusal rules that out.
    ASSERT_EQ(::chmod(Path.c_str(), 0444), 0);
    EXPECT_EQ(BoxSaidBy([&] { EXPECT_FALSE(W->SaveTo(Name(Path))); }),
              OwnSaveFailed(Path, "нет прав доступа"));
    EXPECT_EQ(Bytes(Path), "y' = y\n");
}

}  // namespace
