// The command line: how the options are read, the table it prints, and the portrait picture
// written without a window.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "ArgumentText.h"
#include "CommandLine.h"
#include "DecimalSeparator.h"
#include "GoldenValues.h"
#include "PortraitImage.h"
#include "TableRun.h"

namespace {

// Runs the program's command line without opening a window, from raw argument bytes to parsed
// mode, texts and output. The parsing cases go as bytes through Arguments and ParseCommandLine,
// and the resulting mode, error and texts are compared with the case. TableTexts, WritePortrait
// and RunTable are then called directly, so a wrong row or pixel does not depend on how options
// are read. The table runs write to temporary files that Contents reads back, and they need the
// decimal separator set first because their number texts use a comma.
struct ParseCase {
    const char* Name;
    std::vector<const char*> Arguments;
    CommandLine::TMode Mode;
    // An absent option and an empty one are different results: without --hmin this kind of field
    // holds nothing, while --hmin followed by an empty argument holds an empty text.
    std::optional<std::string> Eps = {};  // none: the default
    std::optional<std::string> HMin = {};
    std::string File = {};
    std::string Error = {};  // of a usage error
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ParseCase; a failure then shows the case's name instead of a dump of the object's memory.
[[maybe_unused]] void PrintTo(const ParseCase& C, std::ostream* Out) {
    *Out << C.Name;
}

// The arguments as main() gives them: bytes, the program's name first.
QStringList Arguments(std::vector<const char*> Bytes) {
    // The vector is taken by value, so the insertion changes a copy and the shared test parameter
    // stays as it was. For example {"--table"} becomes {"quorvane", "--table"}, a count of 2.
    Bytes.insert(Bytes.begin(), "quorvane");
    // Unlike the array main() gets, this one has no null pointer after its last entry, so the
    // count alone marks the end. It is taken after the insertion and therefore includes the
    // program's name.
    return ArgumentList(int(Bytes.size()), Bytes.data());
}

class Parsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, GivesTheModeAndTheTexts) {
    const ParseCase& C = GetParam();
    // Called without the second argument, this is the judgement after the toolkit has taken its
    // own options out, which is why the case with -platform expects a usage error here.
    const CommandLine Line = ParseCommandLine(Arguments(C.Arguments));
    // The parser's message is printed on a mismatch, so an unexpected usage error tells its reason
    // at once.
    EXPECT_EQ(Line.Mode, C.Mode) << Line.Error;
    if (C.Mode == CommandLine::UsageError)
        EXPECT_EQ(Line.Error, C.Error);
    else
        EXPECT_EQ(Line.Error, "");
    // The texts are compared for table runs alone. Values given for any other mode in a case go
    // unchecked, as with --eps in the --system cases, which are there for their error message.
    if (C.Mode == CommandLine::Table) {
        EXPECT_EQ(Line.EpsText, C.Eps);
        EXPECT_EQ(Line.HMinText, C.HMin);
    }
    // As with the texts above, a File filled in for another mode would not be looked at.
    if (C.Mode == CommandLine::Portrait) {
        EXPECT_EQ(Line.PortraitFile, C.File);
    }
}

using M = CommandLine;
// The fields are filled by position, so a usage error needs {}, {} and "" before its message.
// Literals such as "--b\xff" "d" are split because a hex escape takes in every hex digit that
// follows: written together, the d would become part of the escape. Before a character like '.' or
// '-' no split is needed. The names become parts of test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Options, Parsing,
    ::testing::Values(
        ParseCase{"NoneOpensTheWindows", {}, M::Windows}, ParseCase{"Help", {"--help"}, M::Help},
        ParseCase{"ShortHelp", {"-h"}, M::Help},
        ParseCase{"HelpWinsOverTheRest", {"--table", "--help"}, M::Help},
        ParseCase{"Version", {"--version"}, M::Version},
        ParseCase{"ShortVersion", {"-v"}, M::Version},
        ParseCase{"TableWithTheBoxesDesignTexts", {"--table"}, M::Table},
        ParseCase{"TableTextsAsTyped",
                  {"--table", "--eps", " 1E-5 ", "--hmin=0.01"},
                  M::Table,
                  " 1E-5 ",
                  "0.01"},
        // A value is taken as typed, also when it starts like an option or is empty.
        ParseCase{"NegativeAccuracy", {"--table", "--eps", "-1"}, M::Table, "-1"},
        ParseCase{"EmptyMinimumStep", {"--table", "--hmin", ""}, M::Table, {}, ""},
        ParseCase{"Portrait", {"--portrait", "out.png"}, M::Portrait, {}, {}, "out.png"},
        // The bytes given are kept, also where they are no UTF-8.
        ParseCase{"PortraitNameOfBytesThatAreNoUtf8",
                  {"--portrait", "bad\xff.png"},
                  M::Portrait,
                  {},
                  {},
                  "bad\xff.png"},
        ParseCase{"PortraitNameInCyrillic",
                  {"--portrait=портрет.png"},
                  M::Portrait,
                  {},
                  {},
                  "портрет.png"},
        ParseCase{
            "AccuracyOfBytesThatAreNoUtf8", {"--table", "--eps", "1\xe9-5"}, M::Table, "1\xe9-5"},
        ParseCase{
            "UnknownOption", {"--bogus"}, M::UsageError, {}, {}, "", "Unknown option 'bogus'."},
        ParseCase{"UnknownOptionOfBytesThatAreNoUtf8",
                  {"--b\xff"
                   "d"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "Unknown option 'b\xff"
                  "d'."},
        ParseCase{"ToolkitOptionWhenTheToolkitHasHadItsTurn",
                  {"-platform", "offscreen"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "Unknown option 'platform'."},
        ParseCase{"StrayArgument",
                  {"t\xe4"
                   "ble"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "Unexpected argument: t\xe4"
                  "ble"},
        ParseCase{
            "SystemWithItsOptions",
            {"--system", "s.txt", "--errors", "--stats", "--proven", "--method", "from-start"},
            M::System},
        ParseCase{"Eval", {"--eval", "sin(x)", "--x", "1"}, M::Eval},
        ParseCase{"MethodWithoutSystem",
                  {"--table", "--method", "from-half"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--method, --errors, --stats and --study go with --system."},
        ParseCase{"StudyWithErrorColumns",
                  {"--system", "s.txt", "--study", "--errors"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--study prints a table of its own: no --errors or --stats with it."},
        ParseCase{"ProvenWithoutSystem",
                  {"--table", "--proven"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--proven goes with --system."},
        ParseCase{"StudyWithProvenColumns",
                  {"--system", "s.txt", "--study", "--proven"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--study prints a table of its own: no --proven with it."},
        ParseCase{"XWithoutEval", {"--x", "1"}, M::UsageError, {}, {}, "", "--x goes with --eval."},
        // An option's value that cannot be used is the command line's error, told before
        // anything runs (status 2), not the run's.
        ParseCase{"UnknownMethod",
                  {"--system", "s.txt", "--method", "foo"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "Unknown --method 'foo': the schemes are from-half and from-start"},
        ParseCase{"SystemAccuracyNoNumber",
                  {"--system", "s.txt", "--eps", "abc"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--eps 'abc': здесь нужно число, а не переменная 'abc'"},
        ParseCase{"SystemMinimumStepNoNumber",
                  {"--system", "s.txt", "--hmin", "1e"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--hmin '1e': ожидаются цифры порядка числа"},
        ParseCase{"XNoNumber",
                  {"--eval", "x", "--x", "q"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--x 'q': здесь нужно число, а не переменная 'q'"},
        ParseCase{"SystemWithoutItsFile",
                  {"--system"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "Missing value after '--system'."},
        ParseCase{"AccuracyWithoutTable",
                  {"--eps", "0,001"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--eps and --hmin go with --table or --system."},
        ParseCase{"MinimumStepWithoutTable",
                  {"--hmin", "0,001"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--eps and --hmin go with --table or --system."},
        ParseCase{"TableAndPortrait",
                  {"--table", "--portrait", "out.png"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--table, --portrait, --system and --eval cannot be used together."},
        ParseCase{"MissingValue",
                  {"--table", "--eps"},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "Missing value after '--eps'."},
        ParseCase{"EmptyFileName",
                  {"--portrait", ""},
                  M::UsageError,
                  {},
                  {},
                  "",
                  "--portrait needs a file name."}),
    [](const ::testing::TestParamInfo<ParseCase>& Info) { return std::string(Info.param.Name); });

// Every argument comes out of the option parser with the bytes it went in with; valid UTF-8
// reads as the text it spells.
struct BytesCase {
    const char* Name;
    std::string Bytes;
    // Tells whether Bytes is well-formed UTF-8, and so which of the two expectations about the
    // decoded text applies.
    bool Utf8;
};
[[maybe_unused]] void PrintTo(const BytesCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class ArgumentBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ArgumentBytes, AreKeptExactly) {
    const BytesCase& C = GetParam();
    const QString Text = ArgumentToText(C.Bytes);
    // The round trip must hold for ill-formed input as well, since a file name has to reach the
    // system with the bytes the user gave.
    EXPECT_EQ(TextToArgument(Text), C.Bytes);
    if (C.Utf8) {
        // Well-formed input must decode to ordinary text, with nothing in it that marks it as an
        // argument.
        EXPECT_EQ(Text, QString::fromUtf8(C.Bytes));
    } else {
        // The toolkit's own decoder puts a replacement character where bytes are ill-formed, and
        // that no longer tells which byte stood there. A text equal to its result could not give
        // the bytes back.
        EXPECT_NE(Text, QString::fromUtf8(C.Bytes));
    }
}

// The ill-formed cases break UTF-8 in different ways, since a decoder may catch one and let
// another through. FourBytesThenALoneOne puts a stray byte after a valid sequence, so both kinds
// must survive within one argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentBytes,
    ::testing::Values(BytesCase{"Empty", "", true}, BytesCase{"Ascii", "out.png", true},
                      BytesCase{"Cyrillic", "Портрет.png", true},
                      BytesCase{"FourBytes", "\xf0\x9f\x98\x80", true},
                      BytesCase{"Highest", "\xf4\x8f\xbf\xbf", true},
                      BytesCase{"LoneByte", "bad\xff.png", false},
                      BytesCase{"Latin1", "caf\xe9", false},
                      BytesCase{"Overlong", "\xc0\xaf", false},
                      BytesCase{"EncodedSurrogate", "\xed\xa0\x80", false},
                      BytesCase{"AboveTheHighest", "\xf4\x90\x80\x80", false},
                      BytesCase{"CutShort", "x\xe2\x82", false},
                      BytesCase{"StrayContinuation", "\x80\xbf", false},
                      BytesCase{"FourBytesThenALoneOne", "\xf0\x9f\x98\x80\x80", false},
                      BytesCase{"EveryByte",
                                [] {
                                    std::string All;
                                    // Starts at 1 because a zero byte ends a C string and cannot
                                    // occur inside an argument. The counter is an int since a char
                                    // could not reach 256 and the loop would not end. The result
                                    // has 255 bytes.
                                    for (int B = 1; B < 256; ++B) All += char(B);
                                    return All;
                                }(),
                                false}),
    [](const ::testing::TestParamInfo<BytesCase>& Info) { return std::string(Info.param.Name); });

// Text that came from no bytes (a name typed into a dialog) is written as the toolkit writes
// UTF-8, an unpaired high surrogate or an unescaped low one included.
TEST(ArgumentBytes, TextWithoutEscapesIsTheToolkitsUtf8) {
    // The surrogates stand alone on purpose: a high one before and after a letter, then 0xDC00 and
    // 0xDFFF, the first and last of the low range.
    for (const QString& Text :
         {QStringLiteral("Портрет 😀.png"), QString(QChar(0xD83D)) + "x",
          QString("x") + QChar(0xD83D), QString(QChar(0xDC00)) + "y", QString(QChar(0xDFFF))}) {
        // The toolkit's own conversion is the reference, so an unpaired surrogate must not come
        // out as a raw byte here.
        EXPECT_EQ(TextToArgument(Text), Text.toStdString()) << Text.toStdString();
    }
}

// Given no texts, the table reads the boxes' design texts with the locale's separator, so that
// it never fails on its own defaults; texts given are taken as they are.
TEST(TableTexts, DefaultsFollowTheSeparatorGivenTextsStay) {
    using P = std::pair<std::string, std::string>;
    // With neither option given, both texts are defaults, and only their separator changes. The
    // pair holds the accuracy first and the minimum step second.
    const CommandLine None = ParseCommandLine(Arguments({"--table"}));
    EXPECT_EQ(TableTexts(None, ','), P("0,000001", "0,001"));
    EXPECT_EQ(TableTexts(None, '.'), P("0.000001", "0.001"));
    // Only the minimum step is given. It keeps its comma although the separator is a point, while
    // the missing accuracy is filled in with a point: "0.000001" beside "0,01".
    const CommandLine One = ParseCommandLine(Arguments({"--table", "--hmin", "0,01"}));
    EXPECT_EQ(TableTexts(One, '.'), P("0.000001", "0,01"));
    // An empty value after --hmin= counts as given, so it stays empty and is not replaced by
    // "0,001".
    const CommandLine Both = ParseCommandLine(Arguments({"--table", "--eps=1", "--hmin="}));
    EXPECT_EQ(TableTexts(Both, ','), P("1", ""));
}

// The second argument, true, asks for the early reading, in which toolkit options are let through
// instead of being reported as unknown.
TEST(CommandLineBeforeTheToolkit, LeavesTheToolkitsOptionsToTheToolkit) {
    // Read before any display exists: the toolkit's options, with their values, mean the
    // windows, to be judged again once the toolkit has taken its own out.
    EXPECT_EQ(ParseCommandLine(Arguments({"-platform", "offscreen"}), true).Mode, M::Windows);
    // Covers the other two shapes of toolkit option: a value joined by an equals sign, and an
    // option that takes no value.
    EXPECT_EQ(ParseCommandLine(Arguments({"--style=fusion", "-reverse"}), true).Mode, M::Windows);
    // The program's own options, and unknown ones, are judged at once.
    EXPECT_EQ(ParseCommandLine(Arguments({"-platform", "offscreen", "--table"}), true).Mode,
              M::UsageError);
    // A toolkit option earlier on the line does not excuse an unknown one after it.
    EXPECT_EQ(ParseCommandLine(Arguments({"-platform", "x", "--bogus"}), true).Mode, M::UsageError);
    // A bare word passes only as the value of a toolkit option, as "offscreen" does after
    // -platform; alone it is an error even in the early reading.
    EXPECT_EQ(ParseCommandLine(Arguments({"stray"}), true).Mode, M::UsageError);
    EXPECT_EQ(ParseCommandLine(Arguments({"--version"}), true).Mode, M::Version);
}

TEST(OwnSystemOption, OpensTheWindowsWithAtMostOneFile) {
    // The mode is the same as for a start without arguments, so OwnSystemWindow is what tells the
    // two apart.
    const CommandLine Bare = ParseCommandLine(Arguments({"--own-system"}));
    EXPECT_EQ(Bare.Mode, M::Windows);
    EXPECT_TRUE(Bare.OwnSystemWindow);
    EXPECT_EQ(Bare.OwnSystemFile, "");
    const CommandLine File = ParseCommandLine(Arguments({"--own-system", "lorenz.txt"}));
    EXPECT_EQ(File.Mode, M::Windows);
    EXPECT_TRUE(File.OwnSystemWindow);
    EXPECT_EQ(File.OwnSystemFile, "lorenz.txt");
    EXPECT_FALSE(ParseCommandLine(Arguments({})).OwnSystemWindow);
    // The file is a loose argument, not the option's value, so the parser has to count such
    // arguments itself and refuse a second one.
    EXPECT_EQ(ParseCommandLine(Arguments({"--own-system", "a.txt", "b.txt"})).Mode, M::UsageError);
    EXPECT_EQ(ParseCommandLine(Arguments({"--own-system", "--table"})).Mode, M::UsageError);
    // The same loose file name is an error once --own-system is missing.
    EXPECT_EQ(ParseCommandLine(Arguments({"a.txt"})).Mode, M::UsageError);
    // Before the toolkit: its options may come with it, as with the windows alone.
    EXPECT_EQ(ParseCommandLine(Arguments({"--own-system", "-platform", "offscreen"}), true).Mode,
              M::Windows);
}

TEST(CommandLineTexts, HelpNamesTheProgramAndEveryOption) {
    const std::string Help = HelpText();
    // rfind with position 0 can match only at the very start, so this is a prefix test: it gives 0
    // on a match and npos otherwise.
    EXPECT_EQ(Help.rfind("Usage: quorvane [options]", 0), 0u) << Help;
    for (const char* Option : {"--help", "--version", "--table", "--eps <TEXT>", "--hmin <TEXT>",
                               "--portrait <FILE.png>", "--own-system", "Exit status"})
        EXPECT_NE(Help.find(Option), std::string::npos) << Option;
    EXPECT_EQ(VersionText().rfind("Quorvane ", 0), 0u);
    // The leading newline in the pattern requires the licence to begin a line of its own.
    EXPECT_NE(VersionText().find("\nLicense GPL-3.0-or-later: "), std::string::npos);
}

// Without windows, the background is the button face of the toolkit's default palette, as in
// the portrait window.
TEST(PortraitPicture, TheFileIsDrawnOnTheDefaultButtonFace) {
    // The folder and the picture in it are deleted when Folder goes out of scope, so the file has
    // to be loaded within this test.
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Path = Folder.filePath("portrait.png");
    ASSERT_EQ(WritePortrait(Path.toStdString(), stderr), 0);
    const QImage Picture(Path);
    ASSERT_EQ(Picture.size(), QSize(630, 423));
    // The trajectory does not reach the corner, so this pixel shows the bare background.
    EXPECT_EQ(Picture.pixel(0, 0), qRgb(0xEF, 0xEF, 0xEF));
    // Comparing two QImages also compares their formats, and a loaded PNG may have another one
    // than the drawn picture, hence the conversion.
    EXPECT_EQ(Picture.convertToFormat(QImage::Format_RGB32), PortraitImage(qRgb(0xEF, 0xEF, 0xEF)));
}

TEST(PortraitPicture, IsDrawnOnTheBackgroundItIsGiven) {
    // Three different components make swapped colour channels show up, which a grey background
    // would hide.
    const QImage Picture = PortraitImage(qRgb(1, 2, 3));
    EXPECT_EQ(Picture.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(Picture.pixel(290, 253), qRgb(255, 0, 0));  // the starting state in y-z
}

// The table into files: the rows as they are computed, and an error after the rows written.
struct TableCase {
    const char* Name;
    // Passed to RunTable as typed; the accuracy is the same in both cases, so this text alone
    // decides whether the run completes or overflows.
    const char* HMin;
    int Status;
    int Rows;              // after the header
    // These are keys that Golden turns into the expected row text, not the rows themselves.
    const char* FirstRow;  // names of golden rows
    const char* LastRow;
    const char* Error;  // on the error stream
};
[[maybe_unused]] void PrintTo(const TableCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class Table : public ::testing::TestWithParam<TableCase> {};

std::string Contents(std::FILE* File) {
    // C requires a repositioning call between writing and reading the same stream, so this is
    // needed for more than going back to the start.
    std::rewind(File);
    std::string Text;
    // Ch is an int so that EOF stays distinct from a byte of value 0xFF. An empty file gives an
    // empty string.
    for (int Ch; (Ch = std::fgetc(File)) != EOF;) Text += char(Ch);
    return Text;
}

TEST_P(Table, PrintsTheRowsAndEndsWithTheError) {
    const TableCase& C = GetParam();
    // Must come before the run, whose accuracy "0,000001" and minimum step are written with a
    // comma.
    SetDecimalSeparator(',');
    std::FILE* Out = std::tmpfile();
    std::FILE* Errors = std::tmpfile();
    // Ends the test here if a file could not be created, before a null stream is passed on.
    ASSERT_TRUE(Out && Errors);
    // EXPECT rather than ASSERT, so that after a wrong status the files are still read and closed.
    EXPECT_EQ(RunTable("0,000001", C.HMin, Out, Errors), C.Status);
    // Both streams are read before closing, because a file from tmpfile is removed when it is
    // closed.
    const std::string Rows = Contents(Out), Message = Contents(Errors);
    std::fclose(Out);
    std::fclose(Errors);
    // The newline after the golden row makes the whole first row count, not just its beginning. As
    // an ASSERT it also guarantees that Rows is long enough for the size() - 2 below, which would
    // wrap around on an empty string.
    ASSERT_EQ(Rows.rfind("x;y;z;w\n" + Golden(C.FirstRow) + "\n", 0), 0u) << Rows;
    // The extra one is the header line: 101 rows make 102 newlines, which also requires the last
    // row to end with one.
    EXPECT_EQ(std::count(Rows.begin(), Rows.end(), '\n'), C.Rows + 1);
    // Starts the search just before the closing newline, so it finds the one that ends the row
    // before. For "a\nb\n", of size 4, it starts at 2 and finds 1, and the text from 2 on is
    // "b\n".
    const std::size_t Last = Rows.rfind('\n', Rows.size() - 2);
    EXPECT_EQ(Rows.substr(Last + 1), Golden(C.LastRow) + "\n");
    // Compares the whole error stream, so a successful run must leave it empty.
    EXPECT_EQ(Message, C.Error);
}

// The overflow case expects status 1 and still 21 rows: what was computed before the error has to
// stay in the output.
INSTANTIATE_TEST_SUITE_P(
    Runs, Table,
    ::testing::Values(TableCase{"Design", "0,001", 0, 101, "go.row.1", "go.row.101", ""},
                      TableCase{"Overflow", "0,05", 1, 21, "overflow.row.1", "overflow.row.21",
                                "quorvane: Floating point overflow.\n"}),
    [](const ::testing::TestParamInfo<TableCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
