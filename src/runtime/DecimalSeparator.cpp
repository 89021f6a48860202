/*
 * Holds one separator for the whole process, the full stop until it is set or read from the
 * locale.
 */
#include "DecimalSeparator.h"

#include <clocale>

namespace {
char CurrentSeparator = '.';
}

char DecimalSeparator() {
    return CurrentSeparator;
}

void SetDecimalSeparator(char Separator) {
    CurrentSeparator = Separator;
}

char ReadDecimalSeparatorFromLocale() {
    const std::lconv* Conventions = std::localeconv();
    CurrentSeparator = DecimalSeparatorFromText(Conventions ? Conventions->decimal_point : nullptr);
    return CurrentSeparator;
}

char DecimalSeparatorFromText(const char* Text) {
    // "," gives ',', but a two-byte UTF-8 point fails the Text[1] test.
    if (Text == nullptr || Text[0] == '\0' || Text[1] != '\0') return '.';
    return Text[0];
}
