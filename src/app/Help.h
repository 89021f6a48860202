#pragma once
// The help window: F1 in any of the program's windows shows it (HelpText.h has the page).

// Shows the help window in front, made on first use as a window of the main form; the page
// follows the decimal separator in force.
void ShowHelp();
// The same, scrolled to the page's anchor Anchor (the section of the window asking).
void ShowHelpAt(const char* Anchor);
