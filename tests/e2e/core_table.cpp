// The table the command line's --table must print for the design accuracy and minimum step,
// computed here straight from the integrator: x;y;z;w and one row per unit interval.
// Usage: core_table SEPARATOR (the decimal separator of the numbers, "," or ".").
#include <cstdio>
#include <string>
#include "FloatingPointFaults.h"
#include "RealToText.h"
#include "Unit2.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).size() != 1) {
        std::fprintf(stderr, "usage: core_table SEPARATOR\n");
        return 2;
    }
    const char Separator = argv[1][0];
    InitFloatingPoint();
    SystemState State = InitialState;
    std::printf("x;y;z;w\n");
    for (int i = 0; i <= 100; ++i) {
        SolveInterval(i, i + 1, State, 0.001L, 0.000001L);
        std::printf("%d;%s;%s;%s\n", i + 1, RealToText(State.Y, Separator).c_str(),
                    RealToText(State.Z, Separator).c_str(), RealToText(State.W, Separator).c_str());
    }
    return 0;
}
