#pragma once
// The lines of a Go! run: the three result lists' lines and the table's rows, every number in
// the program's number text (RealToText, with the current decimal separator).
#include <string>

#include "Extended.h"
#include "Unit2.h"

// "y(1)=0,0264769727841993\r\n": one list line, with the line break the lists use.
std::string ResultLine(char Letter, int N, Extended Value);

// The lines of the y, z and w lists for the state at x = N.
struct IntervalLines {
    std::string Y, Z, W;
};
IntervalLines LinesOfInterval(int N, const SystemState& State);

// The table without windows: the header "x;y;z;w\n", then rows "1;0,0264769727841993;...;...\n".
std::string TableHeader();
std::string TableRow(int N, const SystemState& State);
