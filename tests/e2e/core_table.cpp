// The table the command line's --table must print, computed here straight from the integrator:
// x;y;z;w and one row per unit interval; an error ends it with the error's message on stderr
// and status 1.
// Usage: core_table SEPARATOR [EPS HMIN]   (numbers with SEPARATOR, "," or "."; the defaults
// are the main window's design texts)
#include <cstdio>
#include <exception>
#include <string>
#include "FloatingPointFaults.h"
#include "RealToText.h"
#include "TextToReal.h"
#include "Unit2.h"

int main(int argc, char** argv) {
    if ((argc != 2 && argc != 4) || std::string(argv[1]).size() != 1) {
        std::fprintf(stderr, "usage: core_table SEPARATOR [EPS HMIN]\n");
        return 2;
    }
    const char Separator = argv[1][0];
    InitFloatingPoint();
    try {
        const Extended Eps = argc == 4 ? TextToReal(argv[2], Separator) : 0.000001L;
        const Extended HMin = argc == 4 ? TextToReal(argv[3], Separator) : 0.001L;
        SystemState State = InitialState;
        std::printf("x;y;z;w\n");
        for (int i = 0; i <= 100; ++i) {
            SolveInterval(i, i + 1, State, HMin, Eps);
            std::printf("%d;%s;%s;%s\n", i + 1, RealToText(State.Y, Separator).c_str(),
                        RealToText(State.Z, Separator).c_str(),
                        RealToText(State.W, Separator).c_str());
        }
    } catch (const std::exception& E) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", E.what());
        return 1;
    }
    return 0;
}
