#pragma once
// What the language tells a student about a name that is nearly right: a Cyrillic letter typed
// for the Latin one it looks like (the usual slip of a Russian keyboard layout), and a known
// name within one edit of an unknown one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Raises ELanguageError (LineNumber, the letter's column) when the word at byte Start of Line
// (Latin and Cyrillic letters, digits, '_') holds a Cyrillic letter that looks like a Latin
// one: «в имени «у» — русская буква; нужна латинская y», or for a longer word «в имени «сos» —
// русская буква «с»; нужна латинская c». A word without such a letter is left to the caller.
void RefuseCyrillicLookAlike(std::string_view Line, int LineNumber, std::size_t Start);

// The first of Known (in its order) within one edit of Name (a letter added, left out, changed,
// or two neighbours swapped), for a name of two characters or more, which a single slip can
// explain; none where nothing is that close. A name of one character is one edit from every
// other such name, so it gets no guess.
std::optional<std::string> NearName(std::string_view Name, const std::vector<std::string>& Known);

// " — может быть, NAME?" for NearName's answer, or nothing.
std::string NearNameHint(std::string_view Name, const std::vector<std::string>& Known);
