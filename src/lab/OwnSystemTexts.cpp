#include "OwnSystemTexts.h"

#include <cstdio>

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
    return "цифр " + Name;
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
