/*
 * Converts file names between bytes and UTF-16 in both directions. Going to text, the bytes are
 * decoded one sequence at a time, and a byte that starts no valid sequence becomes one escape
 * unit. Going back, surrogate pairs are joined first, then escapes become bytes again. The round
 * trip from bytes relies on the strict decoder: it refuses encoded surrogates, so a lone low
 * surrogate in its output can only be an escape.
 */
#include "NameBytes.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at Bytes[At], 0 when there is none: no overlong form,
// no surrogate, nothing above U+10FFFF.
int SequenceLength(std::string_view Bytes, std::size_t At, char32_t& Code) {
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Bytes[I]); };
    const unsigned char Lead = Byte(At);
    int Length;
    char32_t Min;
    // The lead ranges leave out C0 and C1, which could only start overlong forms, and F5 upward,
    // which would exceed U+10FFFF.
    if (Lead < 0x80) {
        Code = Lead;
        return 1;
    } else if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2, Code = Lead & 0x1F, Min = 0x80;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3, Code = Lead & 0x0F, Min = 0x800;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4, Code = Lead & 0x07, Min = 0x10000;
    } else {
        return 0;
    }
    if (At + std::size_t(Length) > Bytes.size()) return 0;
    for (int I = 1; I < Length; ++I) {
        const unsigned char Next = Byte(At + std::size_t(I));
        if ((Next & 0xC0) != 0x80) return 0;
        Code = (Code << 6) | (Next & 0x3F);
    }
    // ED A0 80 decodes to D800 and is refused here; E0 80 80 gives 0, below Min.
    if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
    return Length;
}

void AppendUtf16(std::u16string& Text, char32_t Code) {
    if (Code < 0x10000) {
        Text += char16_t(Code);
        return;
    }
    // U+1F600 leaves F600, split into 3D and 200: the pair D83D DE00.
    Code -= 0x10000;
    Text += char16_t(0xD800 + (Code >> 10));
    Text += char16_t(0xDC00 + (Code & 0x3FF));
}

void AppendUtf8(std::string& Bytes, char32_t Code) {
    if (Code < 0x80) {
        Bytes += char(Code);
    } else if (Code < 0x800) {
        Bytes += char(0xC0 | (Code >> 6));
        Bytes += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Bytes += char(0xE0 | (Code >> 12));
        Bytes += char(0x80 | ((Code >> 6) & 0x3F));
        Bytes += char(0x80 | (Code & 0x3F));
    } else {
        Bytes += char(0xF0 | (Code >> 18));
        Bytes += char(0x80 | ((Code >> 12) & 0x3F));
        Bytes += char(0x80 | ((Code >> 6) & 0x3F));
        Bytes += char(0x80 | (Code & 0x3F));
    }
}

bool IsHigh(char16_t Unit) {
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}
bool IsLow(char16_t Unit) {
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

}  // namespace

std::u16string NameBytesToText(std::string_view Bytes) {
    std::u16string Text;
    Text.reserve(Bytes.size());
    for (std::size_t At = 0; At < Bytes.size();) {
        char32_t Code = 0;
        const int Length = SequenceLength(Bytes, At, Code);
        if (Length == 0) {
            Text += char16_t(EscapeBase + static_cast<unsigned char>(Bytes[At]));
            // Only one byte is passed over, so decoding resumes at the next: E2 82 41 becomes
            // DCE2, DC82 and "A".
            ++At;
            continue;
        }
        AppendUtf16(Text, Code);
        At += std::size_t(Length);
    }
    return Text;
}

std::string NameTextToBytes(std::u16string_view Text) {
    std::string Bytes;
    Bytes.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char16_t Unit = Text[I];
        // Pairs must be tested before escapes: U+10080 is D800 DC80, whose second half alone would
        // read as byte 80.
        if (IsHigh(Unit) && I + 1 < Text.size() && IsLow(Text[I + 1])) {
            AppendUtf8(Bytes, 0x10000 + ((char32_t(Unit) - 0xD800) << 10) + (Text[I + 1] - 0xDC00));
            ++I;
        } else if (Unit >= EscapeBase + 0x80 && Unit <= EscapeBase + 0xFF) {
            Bytes += char(Unit - EscapeBase);  // a lone low surrogate: an escaped byte
        } else if (IsHigh(Unit) || IsLow(Unit)) {
            Bytes += '?';  // no byte and no character: as the toolkit writes it
        } else {
            AppendUtf8(Bytes, Unit);
        }
    }
    return Bytes;
}
