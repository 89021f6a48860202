#include "NameHints.h"

#include <algorithm>

#include "LanguageError.h"
#include "SourceText.h"

namespace {

// The Cyrillic letters that look like Latin ones, as their UTF-8 bytes, with the Latin letter.
struct LookAlike {
    std::string_view Cyrillic;
    char Latin;
};
constexpr LookAlike LookAlikes[] = {
    {"а", 'a'}, {"е", 'e'}, {"о", 'o'}, {"р", 'p'}, {"с", 'c'}, {"у", 'y'}, {"х", 'x'},
    {"А", 'A'}, {"В", 'B'}, {"Е", 'E'}, {"К", 'K'}, {"М", 'M'}, {"Н", 'H'}, {"О", 'O'},
    {"Р", 'P'}, {"С", 'C'}, {"Т", 'T'}, {"У", 'Y'}, {"Х", 'X'},
};

bool IsAsciiWordCharacter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
}

// The length of a Cyrillic letter (U+0400 ... U+04FF, two bytes D0 ... D3 xx) at P, else 0.
std::size_t CyrillicAt(std::string_view Line, std::size_t P) {
    if (P + 1 >= Line.size()) return 0;
    const auto B = static_cast<unsigned char>(Line[P]);
    return B >= 0xD0 && B <= 0xD3 ? 2 : 0;
}

// Optimal string alignment distance, stopped once it exceeds one.
bool WithinOneEdit(std::string_view A, std::string_view B) {
    if (A.size() > B.size()) std::swap(A, B);
    if (B.size() - A.size() > 1) return false;
    std::size_t I = 0;
    while (I < A.size() && A[I] == B[I]) ++I;
    if (I == A.size()) return true;  // equal, or B one longer at its end
    if (A.size() == B.size()) {
        // Changed at I, or I and I + 1 swapped.
        if (A.substr(I + 1) == B.substr(I + 1)) return true;
        return I + 1 < A.size() && A[I] == B[I + 1] && A[I + 1] == B[I] &&
               A.substr(I + 2) == B.substr(I + 2);
    }
    return A.substr(I) == B.substr(I + 1);  // B has one more at I
}

}  // namespace

void RefuseCyrillicLookAlike(std::string_view Line, int LineNumber, std::size_t Start) {
    std::size_t End = Start;
    std::size_t Found = std::string_view::npos;
    char Latin = 0;
    while (End < Line.size()) {
        if (IsAsciiWordCharacter(Line[End])) {
            ++End;
            continue;
        }
        const std::size_t N = CyrillicAt(Line, End);
        if (N == 0) break;
        if (Found == std::string_view::npos)
            for (const LookAlike& L : LookAlikes)
                if (Line.substr(End, N) == L.Cyrillic) {
                    Found = End;
                    Latin = L.Latin;
                }
        End += N;
    }
    if (Found == std::string_view::npos) return;
    const std::string Word(Line.substr(Start, End - Start));
    const std::string Letter(Line.substr(Found, 2));
    std::string Message = "в имени «" + Word + "» — русская буква";
    if (Word != Letter) Message += " «" + Letter + "»";
    Message += std::string("; нужна латинская ") + Latin;
    throw ELanguageError(LineNumber, ColumnOf(Line, Found), Message);
}

std::optional<std::string> NearName(std::string_view Name, const std::vector<std::string>& Known) {
    if (Name.size() < 2) return std::nullopt;
    for (const std::string& K : Known)
        if (K != Name && WithinOneEdit(Name, K)) return K;
    return std::nullopt;
}

std::string NearNameHint(std::string_view Name, const std::vector<std::string>& Known) {
    const std::optional<std::string> Near = NearName(Name, Known);
    return Near ? " — может быть, " + *Near + "?" : std::string();
}
