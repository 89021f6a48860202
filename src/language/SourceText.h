#pragma once
// A system's text split into its lines, after the checks that keep every later step bounded:
// UTF-8 throughout, no line longer than MaxLineCharacters, no text longer than MaxTextBytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MaxLineCharacters = 100'000;
inline constexpr std::size_t MaxTextBytes = 4'000'000;

struct SourceLine {
    int Number;        // from 1
    std::string Text;  // without its line break (LF or CR LF) and without its comment
    // Where Text starts in the whole text (a leading byte-order mark counted), so that a
    // place found on the line can be rewritten in the text as typed.
    std::size_t Offset = 0;
};

// Raises ELanguageError for a text that is not UTF-8 (the place of the first bad byte), a line
// that is too long or a text that is too large. A leading byte-order mark is skipped.
std::vector<SourceLine> SplitSourceLines(std::string_view Text);

// The column (from 1, in characters) of byte Offset of a UTF-8 line.
int ColumnOf(std::string_view Line, std::size_t Offset);
