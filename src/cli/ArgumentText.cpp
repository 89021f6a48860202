/*
 * Carries argument bytes through QString and back without loss. ArgumentToText decodes each valid
 * UTF-8 sequence and escapes other bytes one at a time; TextToArgument finds those escapes and
 * encodes the text between them as UTF-8. Both directions rely on EscapeBase.
 */
#include "ArgumentText.h"

namespace {

// Only bytes 0x80 ... 0xFF are added to it, since a byte below 0x80 is always valid alone.
constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at Bytes[At], 0 when there is none: no overlong form,
// no surrogate, nothing above U+10FFFF.
int SequenceLength(const std::string& Bytes, std::size_t At, char32_t& Code) {
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Bytes[I]); };
    const unsigned char Lead = Byte(At);
    int Length;
    char32_t Min;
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
    // Min refuses overlong forms that the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
    return Length;
}

}  // namespace

QString ArgumentToText(const std::string& Bytes) {
    QString Text;
    Text.reserve(qsizetype(Bytes.size()));
    for (std::size_t At = 0; At < Bytes.size();) {
        char32_t Code = 0;
        const int Length = SequenceLength(Bytes, At, Code);
        if (Length == 0) {
            Text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(Bytes[At])));
            // Only one byte is passed over, so the next gets its own chance: E2 41 becomes U+DCE2
            // and then "A".
            ++At;
            continue;
        }
        const char32_t One[1] = {Code};
        Text += QString::fromUcs4(One, 1);
        At += std::size_t(Length);
    }
    return Text;
}

std::string TextToArgument(const QString& Text) {
    std::string Bytes;
    Bytes.reserve(std::size_t(Text.size()));
    qsizetype Run = 0;  // the start of the text since the last escaped byte
    const auto Flush = [&](qsizetype End) { Bytes += Text.mid(Run, End - Run).toStdString(); };
    for (qsizetype I = 0; I < Text.size(); ++I) {
        // The low half of a real pair can fall in the escape range: U+1F480 is D83D DC80. Looking
        // at the unit before it keeps such a character whole.
        const char16_t Unit = Text[I].unicode();
        // A lone low surrogate: not preceded by a high one.
        const bool Lone = Unit >= EscapeBase + 0x80 && Unit <= EscapeBase + 0xFF &&
                          (I == 0 || !Text[I - 1].isHighSurrogate());
        if (!Lone) continue;
        Flush(I);
        Bytes += char(Unit - EscapeBase);
        Run = I + 1;
    }
    // The text after the last escaped byte, or all of it when there was none.
    Flush(Text.size());
    return Bytes;
}

QStringList ArgumentList(int Argc, const char* const* Argv) {
    QStringList List;
    for (int I = 0; I < Argc; ++I) List << ArgumentToText(Argv[I]);
    return List;
}
