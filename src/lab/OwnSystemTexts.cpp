/*
 * Joins the interface's fixed Russian words with names, numbers and reasons handed in by the
 * caller. The functions keep no state and can be called in any order; those that format a number
 * ask DecimalSeparator() at each call, so a text made earlier keeps the separator it was made
 * with. The most involved path is the shortening of a step: its printed text is taken apart into
 * decimal digits and an exponent, rounded on those digits, and laid out again, without passing
 * through a binary number. A text that cannot be taken apart comes back as it was.
 */
#include "OwnSystemTexts.h"

#include <cstdio>

#include "DecimalSeparator.h"

// "to" and "every" here have the same values as OwnToStartText and OwnEveryStartText in the
// header; change them together.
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

// Label brings its own colon, as OwnEpsLabel does, so only a space goes between.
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
    // Estimated is asked before Accuracy is looked at, so without an estimate its contents do not
    // matter.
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

namespace {

// A number's text read as its decimal digits: Digits without leading zeros, the value
// Digits[0].Digits[1...] × 10^Exponent. False for anything but [-]digits[.digits][E[±]digits].
struct DecimalDigits {
    bool Negative = false;
    // Empty after a successful read means the number is zero.
    std::string Digits;
    // While the digits are being read this holds minus the number of leading zeros; the point's
    // place and the written power are added afterwards.
    long Exponent = 0;
};

// Read must come in fresh, since its fields are added to and not reset; after false it may be
// partly filled. For "0,0015625" three leading zeros give -3, the separator after one digit adds
// 0, and the result is 15625 with exponent -3.
bool ReadDecimal(const std::string& Text, DecimalDigits& Read) {
    std::size_t At = 0;
    if (At < Text.size() && Text[At] == '-') Read.Negative = true, ++At;
    long PointAt = -1;  // digits read before the separator
    long Count = 0;
    bool AnyDigit = false;
    for (; At < Text.size(); ++At) {
        const char C = Text[At];
        if (C >= '0' && C <= '9') {
            AnyDigit = true;
            if (Read.Digits.empty() && C == '0') {
                --Read.Exponent;  // a leading zero only moves the point
            } else {
                // Zeros after the first significant digit are kept, so Digits never starts with a
                // zero.
                Read.Digits += C;
            }
            // Leading zeros are counted too, as PointAt is measured in all digits read; Exponent
            // takes them off again.
            ++Count;
        } else if ((C == '.' || C == ',') && PointAt < 0) {
            PointAt = Count;
        } else {
            // A second separator also ends the digits, and the text is then refused because
            // something is left over.
            break;
        }
    }
    // One digit on either side of the separator is enough: ",5" and "5," are read, "-" and "," are
    // not.
    if (!AnyDigit) return false;
    // Count digits were read, the point after PointAt of them: the first significant digit
    // stands at 10^(PointAt - 1 - leading zeros).
    Read.Exponent += (PointAt < 0 ? Count : PointAt) - 1;
    if (At < Text.size() && Text[At] == 'E') {
        ++At;
        bool Down = false;
        if (At < Text.size() && (Text[At] == '-' || Text[At] == '+')) Down = Text[At++] == '-';
        // An E with no digits after it, as in "1E" or "1E-", is not a number.
        if (At == Text.size()) return false;
        long Power = 0;
        for (; At < Text.size(); ++At) {
            // The limit is tested before the next digit is taken in, so Power stays at or below
            // 1000009 and cannot overflow a long.
            if (Text[At] < '0' || Text[At] > '9' || Power > 100000) return false;
            Power = Power * 10 + (Text[At] - '0');
        }
        Read.Exponent += Down ? -Power : Power;
    }
    return At == Text.size();
}

// Rounds to Kept significant digits, half to even on the decimal digits themselves (a tie is a
// 5 with nothing after it), the carry of 9...9 moving the exponent; trailing zeros dropped.
void RoundDigits(DecimalDigits& D, std::size_t Kept) {
    // Kept must be at least 1, because the last kept digit is looked at for the tie. With 6 kept,
    // 1000005 goes down to 100000 and 1000015 up to 100002.
    if (D.Digits.size() > Kept) {
        const char Next = D.Digits[Kept];
        const bool Beyond = D.Digits.find_first_not_of('0', Kept + 1) != std::string::npos;
        const bool Odd = (D.Digits[Kept - 1] - '0') % 2 == 1;
        const bool Up = Next > '5' || (Next == '5' && (Beyond || Odd));
        D.Digits.resize(Kept);
        if (Up) {
            std::size_t I = Kept;
            while (I > 0 && D.Digits[I - 1] == '9') D.Digits[--I] = '0';
            // All kept digits were nines: 9999995 becomes 000000, then 100000 with the exponent
            // one higher, the length staying at Kept.
            if (I == 0) {
                D.Digits.insert(D.Digits.begin(), '1');
                D.Digits.pop_back();
                ++D.Exponent;
            } else {
                ++D.Digits[I - 1];
            }
        }
    }
    // The first digit is not zero, so at least one digit remains for the layout.
    D.Digits.erase(D.Digits.find_last_not_of('0') + 1);
}

}  // namespace

std::string OwnShortStep(const std::string& Full) {
    constexpr std::size_t Kept = 6;
    DecimalDigits D;
    if (!ReadDecimal(Full, D)) return Full;
    if (D.Digits.empty()) return D.Negative ? "-0" : "0";
    // Rounding comes before the form is chosen, since a carry can change it: 999999,5 has exponent
    // 5, rounds to 1 with exponent 6 and is shown as "1E6".
    RoundDigits(D, Kept);
    const std::string Sign = D.Negative ? "-" : "";
    const char Point = DecimalSeparator();
    const std::string& G = D.Digits;
    // The program's number form: plain from 10^-4 up to below 10^6, else one digit, the
    // separator, the rest and "E-19", "E6" (no plus, no leading zeros).
    if (D.Exponent < -4 || D.Exponent >= long(Kept)) {
        std::string Text = Sign + G[0];
        if (G.size() > 1) Text += Point + G.substr(1);
        return Text + "E" + std::to_string(D.Exponent);
    }
    // Exponent -3 puts two zeros after the separator: 15625 becomes "0,0015625".
    if (D.Exponent < 0)
        return Sign + "0" + Point + std::string(std::size_t(-D.Exponent - 1), '0') + G;
    // Whole is the number of digits before the separator, 1 to 6 here. Digits 12 with exponent 3
    // are filled up to "1200"; 125 with exponent 1 splits into "12,5".
    const std::size_t Whole = std::size_t(D.Exponent) + 1;
    if (G.size() <= Whole) return Sign + G + std::string(Whole - G.size(), '0');
    return Sign + G.substr(0, Whole) + Point + G.substr(Whole);
}

std::string OwnStepTooltip(const std::string& StepText) {
    return "Шаг: " + StepText;
}

std::string OwnExampleName(const std::string& Text) {
    // From never exceeds the text's length, so the comparison that follows is valid for an empty
    // text too.
    const std::size_t From = Text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark
    if (Text.compare(From, 1, "#") != 0) return "";
    // Stopping at either character keeps the CR of a CR LF line end out of the name.
    const std::size_t End = Text.find_first_of("\r\n", From);
    std::string Line = Text.substr(From + 1, End == std::string::npos ? End : End - From - 1);
    const std::size_t First = Line.find_first_not_of(" \t");
    if (First == std::string::npos) return "";
    Line = Line.substr(First);
    // Only the end is trimmed, so a full stop inside the line stays; a comment of nothing but dots
    // gives "".
    while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\t' || Line.back() == '.'))
        Line.pop_back();
    return Line;
}

std::string OwnStudyLineName(const char* SchemeLabel, const std::string& Sweep,
                             const std::string& SlopeText) {
    // Whatever is not "step" is labelled as an eps sweep.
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

std::string OwnTableSaving(const std::string& FileName) {
    return "Таблица сохраняется в файл " + FileName + "…";
}

std::string OwnTableSaved(const std::string& FileName) {
    return "Таблица сохранена в файл " + FileName + ".";
}

std::string OwnStudyProgress(std::size_t Done, std::size_t Total) {
    return "Расчётов выполнено: " + std::to_string(Done) + " из " + std::to_string(Total);
}
