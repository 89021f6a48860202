// --system and --eval: the table of a typed system as the table of Go! prints it, its error
// columns, the places of errors in the text, and the values with their bit patterns.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

#include "DecimalSeparator.h"
#include "EvalCommand.h"
#include "SourceText.h"
#include "SystemCommand.h"
#include "TableRun.h"

namespace {

// What a command wrote on its two streams.
struct Written {
    int Status;
    std::string Out, Errors;
};

std::string ReadAll(std::FILE* F) {
    std::rewind(F);
    std::string Text;
    char Buffer[4096];
    for (std::size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0;) Text.append(Buffer, N);
    std::fclose(F);
    return Text;
}

template <class Command>
Written Capture(const Command& Run) {
    std::FILE* Out = std::tmpfile();
    std::FILE* Errors = std::tmpfile();
    const int Status = Run(Out, Errors);
    return {Status, ReadAll(Out), ReadAll(Errors)};
}

std::string WriteFile(const QTemporaryDir& Dir, const std::string& Name, const std::string& Text) {
    const std::string Path = Dir.filePath(QString::fromStdString(Name)).toStdString();
    std::FILE* F = std::fopen(Path.c_str(), "wb");
    std::fputs(Text.c_str(), F);
    std::fclose(F);
    return Path;
}

const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\nto = 101\neps = 0.000001\nhmin = 0.001\n";

class SystemCommand : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
    QTemporaryDir Dir;
};

TEST_F(SystemCommand, BuiltInSystemFromStartPrintsTheRowsOfTheTable) {
    SystemOptions O;
    O.File = WriteFile(Dir, "builtin.txt", BuiltIn);
    O.MethodText = "from-start";
    const Written System =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    const Written Table = Capture(
        [&](std::FILE* Out, std::FILE* Err) { return RunTable("0,000001", "0,001", Out, Err); });
    ASSERT_EQ(System.Status, 0) << System.Errors;
    ASSERT_EQ(Table.Status, 0);
    EXPECT_EQ(System.Out, Table.Out);  // the same header x;y;z;w, and x = 1 ... 101 as n
    EXPECT_EQ(System.Errors, "");
}

TEST_F(SystemCommand, ErrorAndStatsColumns) {
    SystemOptions O;
    O.File = WriteFile(Dir, "decay.txt", "q' = -q\nq(0) = 1\nto = 2\neps = 1e-9\n");
    O.Errors = O.Stats = true;
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    ASSERT_EQ(W.Status, 0) << W.Errors;
    const std::string Header = W.Out.substr(0, W.Out.find('\n'));
    EXPECT_EQ(Header, "x;q;err_q;digits_q;passes;rejected;hmin;hmax");
    // Row 2: x = 2, q near e^-2 with an error of a few units in the 10th digit, 8-10 digits.
    const std::string Row = W.Out.substr(W.Out.rfind('\n', W.Out.size() - 2) + 1);
    EXPECT_EQ(Row.substr(0, 14), "2;0,1353352832") << Row;
    char Err[32] = {};
    int Digits = -1;
    ASSERT_EQ(std::sscanf(Row.c_str(), "%*[^;];%*[^;];%31[^;];%d", Err, &Digits), 2) << Row;
    EXPECT_NE(std::string(Err).find("E-1"), std::string::npos) << Err;  // E-10 or E-11
    EXPECT_GE(Digits, 8);
    EXPECT_LE(Digits, 11);
}

TEST_F(SystemCommand, ErrorsInTheTextGiveTheirPlaceAndNoRow) {
    SystemOptions O;
    O.File = WriteFile(Dir, "bad.txt", "y' = (y + 1\ny(0) = 1\n");
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors, O.File + ":1:12: ожидается ')'\n");

    O.File = Dir.filePath("missing.txt").toStdString();
    const Written Missing =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(Missing.Status, 1);
    EXPECT_EQ(Missing.Errors.rfind(O.File + ": не удаётся открыть файл: ", 0), 0u)
        << Missing.Errors;
}

TEST_F(SystemCommand, AFileLargerThanAnySystemIsRefusedUnread) {
    SystemOptions O;
    O.File = WriteFile(Dir, "huge.txt", std::string(MaxTextBytes + 1, '#'));
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors, O.File + ": файл длиннее 4000000 байт\n");
}

TEST_F(SystemCommand, AFaultEndsTheTableAfterTheRowsComputed) {
    SystemOptions O;
    O.File = WriteFile(Dir, "pole.txt", "y' = 1/(2 - x)\ny(0) = 0\nto = 3\nhmin = 0.25\n");
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(std::count(W.Out.begin(), W.Out.end(), '\n'), 2);  // the header and x = 1
    // Placed at its equation, with the x where it arose.
    EXPECT_EQ(W.Errors,
              "quorvane: " + O.File + ":1:6: деление на ноль при x = 2 (уравнение для y)\n");
}

TEST(EvalCommand, ValuesWithTheirBitsAndErrorsWithTheirPlace) {
    SetDecimalSeparator(',');
    EvalOptions O;
    O.Expression = "-";
    std::FILE* In = std::tmpfile();
    std::fputs("1/3\nsqrt(2\nx^2\n1/0\nexp(1)\n", In);
    std::rewind(In);
    O.XText = "1,5";
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunEvalCommand(O, In, Out, Err); });
    std::fclose(In);
    SetDecimalSeparator('.');
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out,
              "0,333333333333333\t3FFDAAAAAAAAAAAAAAAB\n"
              "2,25\t40009000000000000000\n"
              "2,71828182845905\t4000ADF85458A2BB4A9B\n");
    EXPECT_EQ(W.Errors, "-:2:7: ожидается ')'\n-:4:1: Floating point division by zero\n");
}

}  // namespace
