/*
 * Builds error texts with their place: the exception's message starts with "LINE:COLUMN: ", while
 * a Line of 0 or less leaves the place out and keeps the message alone.
 */
#include "LanguageError.h"

namespace {

std::string Place(int Line, int Column) {
    if (Line <= 0) return "";
    return std::to_string(Line) + ":" + std::to_string(Column) + ": ";
}

}  // namespace

ELanguageError::ELanguageError(int Line, int Column, const std::string& Message)
    : Exception(Place(Line, Column) + Message), Line_(Line), Column_(Column), Text_(Message) {}

std::string ELanguageError::WithPlace(const std::string& FileName) const {
    if (Line_ <= 0) return FileName + ": " + Text_;
    return FileName + ":" + Place(Line_, Column_) + Text_;
}
