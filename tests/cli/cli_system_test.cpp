// --system and --eval: the table of a typed system as the table of Go! prints it, its error
// columns, the places of errors in the text, and the values with their bit patterns.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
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

// Takes over F and closes it. The rewind is also what allows reading after writing on the same
// stream.
std::string ReadAll(std::FILE* F) {
    std::rewind(F);
    std::string Text;
    char Buffer[4096];
    for (std::size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0;) Text.append(Buffer, N);
    std::fclose(F);
    return Text;
}

// Run writes to two temporary files that vanish when ReadAll closes them, so Run must not close
// them or keep them for later.
template <class Command>
Written Capture(const Command& Run) {
    std::FILE* Out = std::tmpfile();
    std::FILE* Errors = std::tmpfile();
    const int Status = Run(Out, Errors);
    return {Status, ReadAll(Out), ReadAll(Errors)};
}

// Binary mode keeps line ends as given, so byte counts and columns match Text. fputs stops at a
// zero byte, so Text must not contain one. The returned path is also the prefix the tests expect
// in error messages.
std::string WriteFile(const QTemporaryDir& Dir, const std::string& Name, const std::string& Text) {
    const std::string Path = Dir.filePath(QString::fromStdString(Name)).toStdString();
    std::FILE* F = std::fopen(Path.c_str(), "wb");
    std::fputs(Text.c_str(), F);
    std::fclose(F);
    return Path;
}

// The numbers here use a point although the tests set a comma for output. eps and hmin must equal
// the texts given to RunTable in the comparison below.
const char* const BuiltIn =
    "y' = (w - 0.5)*y - z\nz' = (w - 0.5)*z + y\nw' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\nz(0) = 0.1442\nw(0) = 0.5591\nto = 101\neps = 0.000001\nhmin = 0.001\n";

// The separator is a setting of the whole process, so TearDown puts the point back for later
// tests. Dir is a new folder for each test.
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
    // The same header x;y;z;w and x = 1 ... 101 as n; the typed system's table has x0's row
    // between them, the initial values as typed.
    const std::size_t Header = System.Out.find('\n') + 1;
    const std::size_t Start = System.Out.find('\n', Header) + 1;
    EXPECT_EQ(System.Out.substr(Header, Start - Header), "0;0,2676;0,1442;0,5591\n");
    EXPECT_EQ(System.Out.substr(0, Header) + System.Out.substr(Start), Table.Out);
    EXPECT_EQ(System.Errors, "");
}

TEST_F(SystemCommand, ErrorAndStatsColumns) {
    SystemOptions O;
    O.File = WriteFile(Dir, "decay.txt", "q' = -q\nq(0) = 1\nto = 2\neps = 1e-9\n");
    O.Errors = O.Stats = true;
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    ASSERT_EQ(W.Status, 0) << W.Errors;
    const std::size_t Second = W.Out.find('\n') + 1;
    EXPECT_EQ(W.Out.substr(0, Second),
              "x;q;err_q;digits_q;passes;rejected;at_hmin;hmin;hmax;hlast\n");
    // x0's row: the initial value exact, no passes and no steps before it.
    EXPECT_EQ(W.Out.substr(Second, W.Out.find('\n', Second) + 1 - Second), "0;1;0;15;0;0;0;;;\n");
    EXPECT_EQ(std::count(W.Out.begin(), W.Out.end(), '\n'), 4);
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

// At a tolerance no step can meet, every accepted pass but the closing one is at the minimum
// step and says so (at_hmin); the smallest step is no smaller than the box asked for, and the
// closing pass of the main window's scheme, cut to what is left of the interval, is shown
// apart (hlast), below the minimum step.
TEST_F(SystemCommand, PassesAtTheMinimumStepAndTheClosingStepAreShownApart) {
    SystemOptions O;
    O.File = WriteFile(Dir, "stiff.txt",
                       "q' = -q\nq(0) = 1\nto = 0.9\nevery = 0.3\neps = 1e-30\nhmin = 0.01\n"
                       "method = from-start\n");
    O.Stats = true;
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    ASSERT_EQ(W.Status, 0) << W.Errors;
    std::size_t Line = W.Out.find('\n') + 1;
    EXPECT_EQ(W.Out.substr(0, Line), "x;q;passes;rejected;at_hmin;hmin;hmax;hlast\n");
    Line = W.Out.find('\n', Line) + 1;  // x0's
    int Rows = 0;
    for (std::size_t End; (End = W.Out.find('\n', Line)) != std::string::npos; Line = End + 1) {
        std::string Row = W.Out.substr(Line, End - Line);
        std::replace(Row.begin(), Row.end(), ',', '.');
        unsigned long Passes = 0, Rejected = 0, AtMinimum = 0;
        double Smallest = 0, Largest = 0, Closing = 0;
        ASSERT_EQ(std::sscanf(Row.c_str(), "%*[^;];%*[^;];%lu;%lu;%lu;%lf;%lf;%lf", &Passes,
                              &Rejected, &AtMinimum, &Smallest, &Largest, &Closing),
                  6)
            << Row;
        EXPECT_GT(AtMinimum, 0u) << Row;
        EXPECT_LE(AtMinimum + Rejected, Passes) << Row;
        EXPECT_GE(Smallest, 0.01) << Row;
        EXPECT_LE(Smallest, Largest) << Row;
        EXPECT_LT(Closing, 0.01) << Row;
        ++Rows;
    }
    EXPECT_EQ(Rows, 3);
}

// --proven: the box's bounds, printed outwards, hold e^-x (a tenth of the decay rate typed as
// a decimal that has no exact extended value), the digits it proves are those of the run's
// value; where proving stops, the cells say "?" and the message says from where.
TEST_F(SystemCommand, ProvenColumnsHoldTheTrueSolutionAndSayWhereProvingStops) {
    SystemOptions O;
    O.File = WriteFile(Dir, "decay.txt", "q' = -0.1*q\nq(0) = 10\nto = 3\neps = 1e-9\n");
    O.Proven = true;
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    ASSERT_EQ(W.Status, 0) << W.Errors;
    EXPECT_EQ(W.Errors, "");
    EXPECT_EQ(W.Out.substr(0, W.Out.find('\n')), "x;q;lo_q;hi_q;proven_q");
    std::size_t Line = W.Out.find('\n') + 1;
    // x0's row: the enclosure of the initial value, 10 itself between its bounds.
    std::string First = W.Out.substr(Line, W.Out.find('\n', Line) - Line);
    std::replace(First.begin(), First.end(), ',', '.');
    Line = W.Out.find('\n', Line) + 1;
    EXPECT_EQ(First.substr(0, 5), "0;10;") << First;
    long double FirstLo, FirstHi;
    ASSERT_EQ(std::sscanf(First.c_str(), "%*d;%*f;%Lf;%Lf", &FirstLo, &FirstHi), 2) << First;
    EXPECT_LT(FirstLo, 10.0L) << First;
    EXPECT_GT(FirstHi, 10.0L) << First;
    for (int X = 1; X <= 3; ++X) {
        std::string Row = W.Out.substr(Line, W.Out.find('\n', Line) - Line);
        Line = W.Out.find('\n', Line) + 1;
        std::replace(Row.begin(), Row.end(), ',', '.');
        long double Value, Lo, Hi;
        int Proven = -1;
        ASSERT_EQ(std::sscanf(Row.c_str(), "%*d;%Lf;%Lf;%Lf;%d", &Value, &Lo, &Hi, &Proven), 4)
            << Row;
        const long double Exact = 10 * expl(-X / 10.0L);
        EXPECT_LT(Lo, Exact) << Row;
        EXPECT_GT(Hi, Exact) << Row;
        EXPECT_LT(Hi - Lo, 1E-13L) << Row;  // the printed digits' own rounding, outwards
        EXPECT_GE(Proven, 8) << Row;        // as many as the run at 1e-9 has right
        EXPECT_LE(Proven, 12) << Row;
    }

    O.File = WriteFile(Dir, "pole.txt", "y' = y^2\ny(0) = 1\nto = 2\nevery = 0.5\n");
    const Written Pole =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    // The run itself overflows past the pole; the row before it has its box, the next none.
    EXPECT_NE(Pole.Out.find("\n0,5;1,9999999"), std::string::npos) << Pole.Out;
    EXPECT_NE(Pole.Out.find("\n1;"), std::string::npos) << Pole.Out;
    EXPECT_NE(Pole.Out.find(";?;?;?\n"), std::string::npos) << Pole.Out;
    EXPECT_NE(Pole.Errors.find("ничего не доказано"), std::string::npos) << Pole.Errors;
}

TEST_F(SystemCommand, ErrorsInTheTextGiveTheirPlaceAndNoRow) {
    SystemOptions O;
    O.File = WriteFile(Dir, "bad.txt", "y' = (y + 1\ny(0) = 1\n");
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors, "quorvane: " + O.File + ":1:12: ожидается ')'\n");

    O.File = Dir.filePath("missing.txt").toStdString();
    const Written Missing =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(Missing.Status, 1);
    EXPECT_EQ(Missing.Errors.rfind("quorvane: " + O.File + ": не удаётся открыть файл: ", 0), 0u)
        << Missing.Errors;
}

TEST_F(SystemCommand, AFileLargerThanAnySystemIsRefusedUnread) {
    SystemOptions O;
    O.File = WriteFile(Dir, "huge.txt", std::string(MaxTextBytes + 1, '#'));
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors, "quorvane: " + O.File + ": файл длиннее 4000000 байт\n");
}

// Settings that make no grid of output points are told at their value, before any row.
struct SettingCase {
    const char* Name;
    const char* Text;
    const char* Message;  // after "FILE:"
};
void PrintTo(const SettingCase& C, std::ostream* Out) {
    *Out << C.Name;
}
class SystemSettingErrors : public ::testing::TestWithParam<SettingCase> {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    QTemporaryDir Dir;
};

TEST_P(SystemSettingErrors, NameTheLineAndColumnOfTheValue) {
    SystemOptions O;
    O.File = WriteFile(Dir, "s.txt", GetParam().Text);
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors, "quorvane: " + O.File + ":" + GetParam().Message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Grid, SystemSettingErrors,
    ::testing::Values(
        SettingCase{"EveryZero", "y' = -y\ny(0) = 1\nevery = 0\n",
                    "3:9: шаг вывода every должен быть больше нуля"},
        SettingCase{"EveryNegativeAfterTabs", "y' = -y\ny(0) = 1\n\tevery =\t-0.5 # back\n",
                    "3:10: шаг вывода every должен быть больше нуля"},
        SettingCase{"EndAtStart", "y' = -y\ny(2) = 1\nto = 2\n",
                    "3:6: конец отрезка to совпадает с начальной точкой x0"},
        SettingCase{"NoWholeMultipleBackwards", "y' = -y\ny(2) = 1\nto = 0\nevery = 0.3\n",
                    "4:9: длина отрезка x0 - to должна быть целым кратным шага вывода every"},
        SettingCase{"NoWholeMultiple", "y' = -y\ny(0) = 1\nto = 2\nevery = 0.3\n",
                    "4:9: длина отрезка to - x0 должна быть целым кратным шага вывода every"},
        SettingCase{"NoWholeMultipleOfTheDefaultStep", "y' = -y\ny(0) = 1\nto = 2.5\n",
                    "3:6: длина отрезка to - x0 должна быть целым кратным шага вывода every"},
        SettingCase{"TooManyPoints", "y' = -y\ny(0) = 1\nevery = 1e-7\n",
                    "3:9: точек вывода больше 1000000: увеличьте every"},
        // Runs that could never end, refused before any row at the setting that causes it.
        SettingCase{"NoPassCanBeAccepted", "y' = -y\ny(0) = 1\neps = 0\nhmin = 0\n",
                    "3:7: Расчёт не может закончиться: точность и мин. шаг не больше нуля. "
                    "Задайте положительную точность или положительный мин. шаг"},
        SettingCase{"NoPassCanBeAcceptedHMinWrittenFirst",
                    "y' = -y\ny(0) = 1\nhmin = 0\neps = -1 # never\n",
                    "4:7: Расчёт не может закончиться: точность и мин. шаг не больше нуля. "
                    "Задайте положительную точность или положительный мин. шаг"},
        SettingCase{"MinimumStepLostInX",
                    "y' = 1\ny(1e20) = 1\nto = 1e20 + 10\neps = 0\nhmin = 1e-30\n",
                    "5:8: Расчёт не может закончиться: при точности не больше нуля мин. шаг так "
                    "мал, что шаг не сдвигает x. Задайте больший мин. шаг"},
        SettingCase{"PointsCoincideIn80Bits", "y' = 1\ny(1e20) = 1\nto = 1e20 + 8\nevery = 1\n",
                    "4:9: Точка вывода x = 1E20 не больше предыдущей (x = 1E20) в 80-битном "
                    "формате: при таком x шаг вывода слишком мал"},
        SettingCase{"FirstStepLostInX", "y' = 1\ny(1e20) = 1\nevery = 100\nto = 1e20 + 1000\n",
                    "3:9: Шаг 0.1 не сдвигает x = 1E20 в 80-битном формате: при таком x шаг "
                    "вывода слишком мал"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SystemCommand, TheStudyEndsWithItsSlopesAsCommentLines) {
    SystemOptions O;
    O.File = WriteFile(Dir, "decay.txt", "y' = -y\ny(0) = 1\nto = 1\n");
    O.Study = true;
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 0) << W.Errors;
    const std::size_t Slopes = W.Out.find("\n# ");
    ASSERT_NE(Slopes, std::string::npos) << W.Out;
    const std::string Tail = W.Out.substr(Slopes + 1);
    // Four lines, one a sweep and scheme, after every row; the orders are about 3 and 1.
    EXPECT_EQ(std::count(Tail.begin(), Tail.end(), '\n'), 4) << Tail;
    EXPECT_EQ(Tail.rfind("# slope step from-half: -3", 0), 0u) << Tail;
    EXPECT_NE(Tail.find("\n# slope step from-start: -1"), std::string::npos) << Tail;
    EXPECT_NE(Tail.find("\n# slope eps from-half: -"), std::string::npos) << Tail;
    EXPECT_NE(Tail.find("\n# slope eps from-start: -"), std::string::npos) << Tail;
    EXPECT_EQ(W.Out.find("#"), Slopes + 1);  // no comment among the rows
}

TEST_F(SystemCommand, AnEndlessRunOfTheOptionsIsRefusedWithoutAPlaceInTheFile) {
    SystemOptions O;
    O.File = WriteFile(Dir, "decay.txt", "y' = -y\ny(0) = 1\neps = 0.001\nhmin = 0.001\n");
    O.EpsText = "0";
    O.HMinText = "0";
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors,
              "quorvane: Расчёт не может закончиться: точность и мин. шаг не больше нуля. Задайте "
              "положительную точность или положительный мин. шаг.\n");
    // The study's cases have accuracies of their own: its points only are checked.
    O.Study = true;
    EXPECT_EQ(Capture([&](std::FILE* Out, std::FILE* Err) {
                  return RunSystemCommand(O, Out, Err);
              }).Status,
              0);
    O.File = WriteFile(Dir, "far.txt", "y' = 1\ny(1e20) = 1\nto = 1e20 + 8\nevery = 1\n");
    const Written Study =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(Study.Status, 1);
    EXPECT_EQ(Study.Out, "");
    EXPECT_EQ(Study.Errors.rfind("quorvane: " + O.File + ":4:9: Точка вывода x = 1E20", 0), 0u)
        << Study.Errors;
}

// How a run of a typed system ends on the command line: a fault at the operation that made
// it (its line and column), what happened at which x and in which equation; a runaway with
// its x; the rows computed before it printed, status 1. A run whose interval ended stuck at
// the minimum step prints every row, then says so, status 1 too.
struct FaultCase {
    const char* Name;
    const char* Text;
    const char* Message;  // after "quorvane: FILE:", or after "quorvane: " where not Placed
    std::size_t Rows;     // printed before it, x0's included
    bool Placed = true;
};
void PrintTo(const FaultCase& C, std::ostream* Out) {
    *Out << C.Name;
}
class SystemFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    QTemporaryDir Dir;
};

TEST_P(SystemFaults, EndTheRunWithTheirPlaceXAndEquation) {
    const FaultCase& C = GetParam();
    SystemOptions O;
    O.File = WriteFile(Dir, "f.txt", C.Text);
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(std::count(W.Out.begin(), W.Out.end(), '\n'), 1 + C.Rows) << W.Out;
    EXPECT_EQ(W.Errors,
              "quorvane: " + (C.Placed ? O.File + ":" : std::string()) + C.Message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemFaults,
    ::testing::Values(
        FaultCase{"DivisionAtItsSlash", "y' = 1/(x - 0.5)\ny(0) = 0\nevery = 0.5\n",
                  "1:7: деление на ноль при x = 0.5 (уравнение для y)", 1},
        FaultCase{"DivisionAfterSpaces", "y' =  2 + 1 / (x - 0.5)\ny(0) = 0\nevery = 0.5\n",
                  "1:13: деление на ноль при x = 0.5 (уравнение для y)", 1},
        FaultCase{"TheSecondEquationsDivision",
                  "y' = 1\nz' = y + 3/(x - 1.5)\ny(0) = 0\nz(0) = 0\nevery = 0.5\n",
                  "2:11: деление на ноль при x = 1.5 (уравнение для z)", 3},
        FaultCase{"ANegativePowerIsADivisionAtItsCaret",
                  "y' = 1 + (x - 0.5)^-2\ny(0) = 0\nevery = 0.5\n",
                  "1:19: деление на ноль при x = 0.5 (уравнение для y)", 1},
        FaultCase{"LogarithmAtItsName", "y' = 1 + 2*ln(x - 1)\ny(0) = 0\n",
                  "1:12: логарифм от неположительного числа при x = 0 (уравнение для y)", 1},
        FaultCase{"RootAtItsName", "y' = sqrt(1 - x)\ny(0) = 0\nto = 3\nhmin = 0.001\n",
                  "1:6: корень из отрицательного числа при x = 1.05 (уравнение для y)", 2},
        FaultCase{"GeneralPowerAtItsCaret", "y' = x + (x - 1.25)^0.5\ny(0) = 0\nto = 3\n",
                  "1:20: степень отрицательного числа с нецелым показателем при x = 0 "
                  "(уравнение для y)",
                  1},
        FaultCase{"OverflowAtTheOuterExp", "y' = 1 + exp(exp(x + 10))\ny(0) = 0\n",
                  "1:10: переполнение: значение больше 1,19E4932 при x = 0 (уравнение для y)", 1},
        FaultCase{"ZeroOverZeroAtItsSlash", "y' = 3 - 0/x\ny(0) = 0\n",
                  "1:11: недопустимая операция (неопределённость вида 0/0, ∞ − ∞ или 0·∞) при "
                  "x = 0 (уравнение для y)",
                  1},
        FaultCase{"PoleSteppedOver", "y' = 1/(x - 0.5)\ny(0) = 0\nevery = 1\n",
                  "решение, по-видимому, уходит в бесконечность около x = 0.5.", 1, false},
        FaultCase{"BlowUp", "y' = y^2\ny(0) = 1\nto = 2\n",
                  "решение, по-видимому, уходит в бесконечность около x = 1.00000152587891.", 2,
                  false},
        // The pole at the last point itself: too near for the runaway, the rows all printed,
        // and the first interval that ended stuck named.
        FaultCase{"PoleAtTheLastPoint", "y' = y^2\ny(0) = 1\nto = 1\n",
                  "на отрезке до x = 1 заданная точность не достигнута: шаг дошёл до "
                  "минимального, а решение выросло больше чем в 1000 раз — значения там, "
                  "по-видимому, неверны",
                  2, false},
        FaultCase{"PoleAtTheLastPointOfTwo", "y' = -y^2\ny(0) = -1\nto = 1\nevery = 0.5\n",
                  "на отрезке до x = 1 заданная точность не достигнута: шаг дошёл до "
                  "минимального, а решение выросло больше чем в 1000 раз — значения там, "
                  "по-видимому, неверны",
                  3, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SystemCommand, AFaultEndsTheTableAfterTheRowsComputed) {
    SystemOptions O;
    O.File = WriteFile(Dir, "pole.txt", "y' = 1/(2 - x)\ny(0) = 0\nto = 3\nhmin = 0.25\n");
    const Written W =
        Capture([&](std::FILE* Out, std::FILE* Err) { return RunSystemCommand(O, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    // The header, x0 and x = 1 (y = ln 2 to the accuracy of eps 1E-6).
    EXPECT_EQ(std::count(W.Out.begin(), W.Out.end(), '\n'), 3);
    EXPECT_EQ(W.Out.substr(W.Out.find('\n') + 1, 13), "0;0\n1;0,69314") << W.Out;
    // Placed at its equation, with the x where it arose.
    EXPECT_EQ(W.Errors,
              "quorvane: " + O.File + ":1:7: деление на ноль при x = 2 (уравнение для y)\n");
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
    // Line K out answers line K in: a message (no tab) where there is no value.
    EXPECT_EQ(W.Out,
              "0,333333333333333\t3FFDAAAAAAAAAAAAAAAB\n"
              "-:2:7: ожидается ')'\n"
              "2,25\t40009000000000000000\n"
              "-:4:2: деление на ноль\n"
              "2,71828182845905\t4000ADF85458A2BB4A9B\n");
    EXPECT_EQ(W.Errors, "");
}

TEST(EvalCommand, OneExpressionsErrorGoesToTheErrorsWithTheProgramsName) {
    EvalOptions O;
    O.Expression = "1 +";
    const Written W = Capture(
        [&](std::FILE* Out, std::FILE* Err) { return RunEvalCommand(O, nullptr, Out, Err); });
    EXPECT_EQ(W.Status, 1);
    EXPECT_EQ(W.Out, "");
    EXPECT_EQ(W.Errors, "quorvane: --eval:1:4: ожидается выражение\n");
}

TEST(EvalCommand, AnOutputThatCannotBeWrittenIsToldWithItsCause) {
    std::FILE* Full = std::fopen("/dev/full", "w");
    if (!Full) GTEST_SKIP() << "no /dev/full";
    EvalOptions O;
    O.Expression = "1+1";
    std::FILE* Errors = std::tmpfile();
    const int Status = RunEvalCommand(O, nullptr, Full, Errors);
    std::fclose(Full);
    EXPECT_EQ(Status, 1);
    EXPECT_EQ(ReadAll(Errors), "quorvane: Cannot write the values: No space left on device.\n");
}

}  // namespace
