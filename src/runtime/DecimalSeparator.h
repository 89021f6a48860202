#pragma once
// The decimal separator used by both number conversions: one character, read from the user's
// locale at start-up and again when the locale changes. Tests set it explicitly.

char DecimalSeparator();
void SetDecimalSeparator(char Separator);

// Reads the separator from the C library's LC_NUMERIC decimal point (after setlocale has applied
// the user's settings). A point that is not exactly one character gives the full stop.
// Returns the separator now in force.
char ReadDecimalSeparatorFromLocale();

// The rule for a separator text obtained elsewhere (for example from the GUI toolkit's locale):
// exactly one byte gives that byte, anything else gives the full stop.
char DecimalSeparatorFromText(const char* Text);
