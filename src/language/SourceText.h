#pragma once
// A system's text split into its lines, after the checks that keep every later step bounded:
// UTF-8 throughout, no line longer than MaxLineCharacters, no text longer than MaxTextBytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::size_t MaxLineCharacters = 100'000;
inline constexpr std::size_t MaxTextBytes = 4'000'000;

struct SourceLine {
    int Number;  // from 1
    // Without its line break (LF or CR LF) and without its comment; the operators that look
    // like ASCII ones read as those (OperatorLookAlikes), a character for a character.
    std::string Text;
    // Where Text starts in the whole text (a leading byte-order mark counted), so that a
    // place found on the line can be rewritten in the text as typed.
    std::size_t Offset = 0;
    // Where Text has a look-alike read as ASCII: its byte in Text and the bytes it had more.
    std::vector<std::pair<std::size_t, std::size_t>> Narrowed = {};
    // Byte P of Text as a byte of the line as typed.
    std::size_t TypedOffset(std::size_t P) const;
};

// The signs a text pasted from a book or typed with a typographic layout has for - and *: the
// minus sign U+2212 and the en dash U+2013 for -, the multiplication sign U+00D7 and the middle
// dot U+00B7 for *. They are read as the operators they stand for, not refused: each has one
// meaning here, looks like what it means, and a message about a character the student cannot
// tell from the right one helps less than reading it; every front end reads the same text the
// same way, since they all read it here.
struct OperatorLookAlike {
    const char* Typed;  // UTF-8
    char Read;
};
inline constexpr OperatorLookAlike OperatorLookAlikes[] = {
    {"\xE2\x88\x92", '-'}, {"\xE2\x80\x93", '-'}, {"\xC3\x97", '*'}, {"\xC2\xB7", '*'}};

// Raises ELanguageError for a text that is not UTF-8 (the place of the first bad byte), a line
// that is too long or a text that is too large. A leading byte-order mark is skipped.
std::vector<SourceLine> SplitSourceLines(std::string_view Text);

// The column (from 1, in characters) of byte Offset of a UTF-8 line.
int ColumnOf(std::string_view Line, std::size_t Offset);
