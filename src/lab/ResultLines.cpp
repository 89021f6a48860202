/*
 * Formats the state at a whole x, either as three list lines ending in CR LF or as one table row
 * ending in a bare LF.
 */
#include "ResultLines.h"

#include "RealToText.h"
#include "Rounding.h"

std::string ResultLine(char Letter, int N, Extended Value) {
    return std::string(1, Letter) + "(" + IntToText(N) + ")=" + RealToText(Value) + "\r\n";
}

IntervalLines LinesOfInterval(int N, const SystemState& State) {
    return {ResultLine('y', N, State.Y), ResultLine('z', N, State.Z), ResultLine('w', N, State.W)};
}

std::string TableHeader() {
    return "x;y;z;w\n";
}

// The field order must stay that of TableHeader.
std::string TableRow(int N, const SystemState& State) {
    return IntToText(N) + ";" + RealToText(State.Y) + ";" + RealToText(State.Z) + ";" +
           RealToText(State.W) + "\n";
}
