#include "OwnSystemTexts.h"

#include <cstdio>
#include <cstdlib>

#include "DecimalSeparator.h"

const char* const OwnStartText =
    "# Система главного окна. Замените уравнения,\n"
    "# начальные значения и настройки своими.\n"
    "# Для каждой переменной (их от 1 до 9):\n"
    "#   имя' = выражение   и   имя(x0) = число\n"
    "# Всё после # — комментарий.\n"
    "y' = (w - 0.5)*y - z\n"
    "z' = (w - 0.5)*z + y\n"
    "w' = w - (y^2 + z^2 + w^2)\n"
    "y(0) = 0.2676\n"
    "z(0) = 0.1442\n"
    "w(0) = 0.5591\n"
    "to = 101\n"
    "every = 1\n"
    "eps = 0.000001\n"
    "hmin = 0.001\n";

std::string OwnErrorMessage(int Line, int Column, const std::string& Message) {
    if (Line <= 0) return Message;
    return "Строка " + std::to_string(Line) + ", столбец " + std::to_string(Column) + ": " +
           Message;
}

std::string OwnPlaceText(int Line, int Column) {
    if (Line <= 0) return "";
    return std::to_string(Line) + ":" + std::to_string(Column);
}

std::string OwnBoxError(const char* Label, const std::string& Message) {
    return std::string(Label) + " " + Message;
}

std::string OwnDigitsHeader(const std::string& Name) {
    return "верных цифр " + Name;
}

std::string OwnProvenHeader(const std::string& Name) {
    return "доказано цифр " + Name;
}

std::string OwnProvenBoundLine(const std::string& Name) {
    return "доказанная граница " + Name;
}

std::string OwnProvenBoxTooltip(const std::string& Lo, const std::string& Hi) {
    return "Точное решение лежит в [" + Lo + "; " + Hi + "]";
}

std::string OwnExactHeader(const std::string& Name) {
    return "точное " + Name;
}

std::string OwnTrueErrorHeader(const std::string& Name) {
    return "истинная ошибка " + Name;
}

std::string OwnErrorTooltip(const ValueAccuracy& Accuracy, bool Estimated) {
    if (!Estimated) return "Погрешность не оценивалась";
    if (!Accuracy.Reliable) return "Оценка погрешности ненадёжна";
    return "Оценка погрешности: " + ErrorFigureText(Accuracy);
}

std::string OwnRunSummary(long Points, unsigned long long Passes, double Seconds) {
    char Time[32];
    std::snprintf(Time, sizeof Time, "%.2f", Seconds);
    for (char& C : Time)
        if (C == '.') C = DecimalSeparator();
    return "Точек: " + std::to_string(Points) + ", проходов: " + std::to_string(Passes) +
           ", время: " + Time + " с";
}

std::string OwnRunStopped(const std::string& XText, const std::string& Message) {
    return "Расчёт остановлен на x = " + XText + ": " + Message;
}

std::string OwnSlopeText(bool Known, double Slope) {
    if (!Known) return "?";
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.2f", Slope);
    for (char& C : Text)
        if (C == '.') C = DecimalSeparator();
    return Text;
}

std::string OwnShortStep(const std::string& Full) {
    std::string Plain = Full;
    for (char& C : Plain)
        if (C == ',') C = '.';
    char* End = nullptr;
    const double Value = std::strtod(Plain.c_str(), &End);
    if (Plain.empty() || End != Plain.c_str() + Plain.size()) return Full;
    char Text[40];
    std::snprintf(Text, sizeof Text, "%.6G", Value);
    std::string Short = Text;
    for (char& C : Short)
        if (C == '.') C = DecimalSeparator();
    // The exponent as the program writes it: "E-19", "E5" (no plus, no leading zeros).
    const std::size_t E = Short.find('E');
    if (E == std::string::npos) return Short;
    std::string Exponent = Short.substr(E + 1);
    const std::string Sign = Exponent[0] == '-' ? "-" : "";
    Exponent.erase(0, Exponent.find_first_not_of("+-0"));
    return Short.substr(0, E + 1) + Sign + (Exponent.empty() ? "0" : Exponent);
}

std::string OwnStepTooltip(const std::string& StepText) {
    return "Шаг: " + StepText;
}

std::string OwnExampleName(const std::string& Text) {
    const std::size_t From = Text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
    if (Text.compare(From, 1, "#") != 0) return "";
    const std::size_t End = Text.find_first_of("\r\n", From);
    std::string Line = Text.substr(From + 1, End == std::string::npos ? End : End - From - 1);
    const std::size_t First = Line.find_first_not_of(" \t");
    if (First == std::string::npos) return "";
    Line = Line.substr(First);
    while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\t' || Line.back() == '.'))
        Line.pop_back();
    return Line;
}

std::string OwnStudyLineName(const char* SchemeLabel, const std::string& Sweep,
                             const std::string& SlopeText) {
    const char* Kind = Sweep == "step" ? "шаг" : "eps";
    return std::string(SchemeLabel) + ", " + Kind + ": наклон " + SlopeText;
}

std::string OwnTitleWithFile(const std::string& FileName, bool Modified) {
    return std::string(OwnWindowTitle) + " — " + (FileName.empty() ? OwnUntitled : FileName) +
           (Modified ? "*" : "");
}

std::string OwnOpenFailed(const std::string& FileName, const std::string& Reason) {
    return "Не удалось открыть файл " + FileName + ": " + Reason;
}

std::string OwnSaveFailed(const std::string& FileName, const std::string& Reason) {
    return "Не удалось сохранить файл " + FileName + ": " + Reason;
}

std::string OwnStudyProgress(std::size_t Done, std::size_t Total) {
    return "Расчётов выполнено: " + std::to_string(Done) + " из " + std::to_string(Total);
}
