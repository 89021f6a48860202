#pragma once
// How the own-system window is reached: Ctrl+L in each of the program's windows, the link of
// the help page, the command line's --own-system [FILE]. One window for the program, made on
// first use and destroyed with the main form; closing the program with unsaved changes in it
// asks first.
#include <QString>

class TOwnSystemWindow;

// The help page's link to the window.
inline constexpr const char* OwnSystemLink = "quorvane:own-system";

// The window, made on first use once the main form exists (else nullptr).
TOwnSystemWindow* OwnSystemWindow();
// Shows it in front; with a file name, opens that file (asking first about unsaved changes).
void ShowOwnSystemWindow(const QString& FileName = QString());
// Ctrl+L in the main, example and portrait windows (and the help window) opens it.
void OpenOwnSystemFromEveryWindow();
