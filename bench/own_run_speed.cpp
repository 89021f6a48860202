// A student's own system run whole, as the page's worker runs it (web/engine/OwnSystem.cpp's
// solveOwn): the plan from the text and its settings, the run with each point judged against the
// reference, every accepted pass kept for the plots and each row's text made. The native
// counterpart of web/bench/own-engine-speed.mjs, so that the WebAssembly engine and a native
// build of the same type (the software real: a build with -DQUORVANE_SOFT_EXTENDED=ON) time the
// same work. Usage: own_run_speed [RUNS] [FILE]   (FILE data/systems/lorenz.txt)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OwnRun.h"
#include "OwnSystemPlan.h"
#include "PlotPasses.h"

int main(int Count, char** Arguments) {
    const int Runs = Count > 1 ? std::atoi(Arguments[1]) : 5;
    const std::string File =
        Count > 2 ? Arguments[2] : QUORVANE_SOURCE_DIR "/data/systems/lorenz.txt";
    std::ifstream In(File, std::ios::binary);
    if (!In || Runs < 1) {
        std::fprintf(stderr, "usage: own_run_speed [RUNS] [FILE]\n");
        return 2;
    }
    std::stringstream Whole;
    Whole << In.rdbuf();
    const std::string Text = Whole.str();
    std::vector<double> Times;
    unsigned long long Passes = 0;
    std::size_t Length = 0;
    for (int I = 0; I <= Runs; ++I) {  // the first warms up
        const auto Start = std::chrono::steady_clock::now();
        const OwnPlan Plan = PlanOwnRun(Text, BoxesOfText(Text));
        const std::size_t N = Plan.System.Names.size();
        PlotPasses Kept(N, Plan.Settings.HMin);
        PassWatch Watch;
        Length = 0;
        RunOwnPlan(
            Plan, Watch,
            [&](const OwnRow& Row) {
                Length += OwnRowText(Row, N, SystemTableColumns{true, true}).size();
            },
            true, Kept.Sink());
        const std::chrono::duration<double, std::milli> Took =
            std::chrono::steady_clock::now() - Start;
        if (I > 0) Times.push_back(Took.count());
        Passes = Watch.Passes;
    }
    std::sort(Times.begin(), Times.end());
    std::printf(
        "%s natively: %llu passes, %zu characters of rows, median of %d %.0f ms, fastest %.0f ms\n",
        File.substr(File.find_last_of('/') + 1).c_str(), Passes, Length, Runs,
        Times[Times.size() / 2], Times[0]);
}
