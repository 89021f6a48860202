#pragma once
// The program's help page (F1), in Russian, for the desktop windows and the web page alike: the
// system that is solved, what a pass of the integrator does and how accurate its results are,
// each window and button, long runs, the command line and the decimal separator. Written in the
// markup that both Qt's text browser and a browser render (headings, paragraphs, lists, bold,
// code, sub- and superscripts, block quotes, links to anchors). Numbers in it are written with
// Separator, as the windows write theirs.
#include <string>

inline constexpr const char* HelpCaption = "Справка";
// The id of the own-system window's heading in the page: the help is opened there from that
// window (the web page's build checks that the page has it).
inline constexpr const char* HelpOwnSystemSection = "own-system";

std::string HelpPage(char Separator);
