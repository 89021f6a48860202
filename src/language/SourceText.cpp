/*
 * Cuts a whole text into numbered lines for the parser and refuses it before parsing if it is too
 * large, not UTF-8 or has a line that is too long. SplitSourceLines walks each line once by whole
 * UTF-8 sequences, notes where the comment begins, then hands the part before it to Narrow. Narrow
 * shortens look-alike operators to one byte, so TypedOffset is needed to get back from a byte of
 * the result to the byte as typed.
 */
#include "SourceText.h"

#include "LanguageError.h"

namespace {

// The length of the UTF-8 sequence at Text[P], or 0 when it is not a valid one (overlong forms,
// surrogates and code points beyond U+10FFFF included).
std::size_t SequenceLength(std::string_view Text, std::size_t P) {
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char B = Byte(P);
    if (B < 0x80) return 1;
    std::size_t N;
    unsigned Low = 0x80, High = 0xBF;
    // C0 and C1 are left out because they could only spell overlong forms of ASCII. The narrowed
    // second byte does the same for longer forms: E0 9F BF would be U+07FF, which fits in two
    // bytes, so after E0 the second byte starts at A0.
    if (B >= 0xC2 && B <= 0xDF) {
        N = 2;
    } else if (B >= 0xE0 && B <= 0xEF) {
        N = 3;
        if (B == 0xE0) Low = 0xA0;
        if (B == 0xED) High = 0x9F;
    } else if (B >= 0xF0 && B <= 0xF4) {
        N = 4;
        if (B == 0xF0) Low = 0x90;
        if (B == 0xF4) High = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which index up to P + N - 1.
    if (P + N > Text.size()) return 0;
    if (Byte(P + 1) < Low || Byte(P + 1) > High) return 0;
    for (std::size_t I = 2; I < N; ++I)
        if (Byte(P + I) < 0x80 || Byte(P + I) > 0xBF) return 0;
    return N;
}

// Line with each operator look-alike as its ASCII operator, and where they were.
SourceLine Narrow(int Number, std::string_view Line, std::size_t Offset) {
    SourceLine L{Number, {}, Offset};
    L.Text.reserve(Line.size());
    for (std::size_t P = 0; P < Line.size();) {
        bool Replaced = false;
        if (static_cast<unsigned char>(Line[P]) >= 0x80)
            for (const OperatorLookAlike& O : OperatorLookAlikes) {
                const std::string_view Typed(O.Typed);
                if (Line.substr(P, Typed.size()) == Typed) {
                    // The position is taken before the operator is appended, so it is the
                    // operator's own byte in Text.
                    L.Narrowed.push_back({L.Text.size(), Typed.size() - 1});
                    L.Text += O.Read;
                    P += Typed.size();
                    Replaced = true;
                    break;
                }
            }
        if (!Replaced) L.Text += Line[P++];
    }
    return L;
}

}  // namespace

std::size_t SourceLine::TypedOffset(std::size_t P) const {
    std::size_t Typed = P;
    // Strictly less, so a look-alike's own position maps to its first typed byte. With U+2212
    // between a and b, b is byte 2 of Text and byte 4 as typed.
    for (const auto& [At, More] : Narrowed)
        if (At < P) Typed += More;
    return Typed;
}

int ColumnOf(std::string_view Line, std::size_t Offset) {
    int Column = 1;
    for (std::size_t I = 0; I < Offset && I < Line.size(); ++I)
        if ((static_cast<unsigned char>(Line[I]) & 0xC0) != 0x80) ++Column;
    return Column;
}

std::vector<SourceLine> SplitSourceLines(std::string_view Text) {
    if (Text.size() > MaxTextBytes)
        throw ELanguageError(0, 0,
                             "текст системы длиннее " + std::to_string(MaxTextBytes) + " байт");
    std::size_t Skipped = 0;
    if (Text.substr(0, 3) == "\xEF\xBB\xBF") {
        Text.remove_prefix(3);
        Skipped = 3;
    }

    std::vector<SourceLine> Lines;
    std::size_t Start = 0;
    int Number = 1;
    // The equality lets an empty text, or one ending in a line break, still give a last empty
    // line.
    while (Start <= Text.size()) {
        std::size_t End = Text.find('\n', Start);
        if (End == std::string_view::npos) End = Text.size();
        std::string_view Line = Text.substr(Start, End - Start);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);

        std::size_t Characters = 0, Comment = std::string_view::npos;
        for (std::size_t P = 0; P < Line.size();) {
            const std::size_t N = SequenceLength(Line, P);
            if (N == 0)
                throw ELanguageError(Number, ColumnOf(Line, P),
                                     "текст не в кодировке UTF-8 (байт " +
                                         std::to_string(static_cast<unsigned char>(Line[P])) + ")");
            // The walk goes on past the comment sign, so comments are checked and counted too.
            if (Line[P] == '#' && Comment == std::string_view::npos) Comment = P;
            if (++Characters > MaxLineCharacters)
                throw ELanguageError(
                    Number, 1, "строка длиннее " + std::to_string(MaxLineCharacters) + " символов");
            P += N;
        }
        Lines.push_back(Narrow(Number, Line.substr(0, Comment), Skipped + Start));
        if (End == Text.size()) break;
        Start = End + 1;
        ++Number;
    }
    return Lines;
}
