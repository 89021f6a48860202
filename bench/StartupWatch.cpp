// Start-up time of windowed programs on an X display: the time from starting a program to the
// moment its first top-level window is mapped, read from the server's own MapNotify event (no
// polling), for several programs with their runs interleaved, so that a busy machine slows all
// of them alike.
//
//   startup_watch [--runs N] -- PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...
//
// Each run forks, takes the clock, execs the program and waits for the first MapNotify of a
// child of the root window; then the program is ended with SIGTERM. Prints every run, then the
// minimum and median of each program and their ratios to the last program's.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double Now() {
    timespec T;
    clock_gettime(CLOCK_MONOTONIC, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

struct Watch {
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;
};

// Milliseconds from the fork to the first window mapped, or a negative value on failure.
double TimeOne(Watch& W, const std::vector<char*>& Argv, double TimeoutMs) {
    // Nothing left over from an earlier run may count.
    while (xcb_generic_event_t* E = xcb_poll_for_event(W.Connection)) std::free(E);
    const double Start = Now();
    const pid_t Child = fork();
    if (Child < 0) return -1;
    if (Child == 0) {
        // The programs' own messages would bury the figures.
        const int Null = open("/dev/null", O_WRONLY);
        if (Null >= 0) {
            dup2(Null, STDOUT_FILENO);
            dup2(Null, STDERR_FILENO);
        }
        execvp(Argv[0], Argv.data());
        _exit(127);
    }
    double Mapped = -1;
    const int Fd = xcb_get_file_descriptor(W.Connection);
    while (Mapped < 0) {
        while (xcb_generic_event_t* E = xcb_poll_for_event(W.Connection)) {
            if ((E->response_type & 0x7F) == XCB_MAP_NOTIFY && Mapped < 0) Mapped = Now() - Start;
            std::free(E);
        }
        if (Mapped >= 0) break;
        const double Left = TimeoutMs - (Now() - Start);
        if (Left <= 0) break;
        int Status;
        if (waitpid(Child, &Status, WNOHANG) == Child) return -1;  // ended without a window
        pollfd P{Fd, POLLIN, 0};
        poll(&P, 1, int(std::min(Left, 50.0)) + 1);
    }
    kill(Child, SIGTERM);
    int Status;
    waitpid(Child, &Status, 0);
    return Mapped;
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    const std::size_t N = V.size();
    return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int Runs = 20;
    std::vector<std::vector<char*>> Programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            Runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--") == 0) {
            Programs.emplace_back();
        } else if (!Programs.empty()) {
            Programs.back().push_back(argv[i]);
        } else {
            std::fprintf(stderr, "usage: startup_watch [--runs N] -- PROGRAM [ARGS...] [-- ...]\n");
            return 2;
        }
    }
    Programs.erase(std::remove_if(Programs.begin(), Programs.end(),
                                  [](const auto& P) { return P.empty(); }),
                   Programs.end());
    if (Programs.empty() || Runs < 1) {
        std::fprintf(stderr, "usage: startup_watch [--runs N] -- PROGRAM [ARGS...] [-- ...]\n");
        return 2;
    }
    for (auto& P : Programs) P.push_back(nullptr);

    Watch W;
    int Screen = 0;
    W.Connection = xcb_connect(nullptr, &Screen);
    if (xcb_connection_has_error(W.Connection)) {
        std::fprintf(stderr, "startup_watch: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(W.Connection));
    for (int i = 0; i < Screen; ++i) xcb_screen_next(&It);
    W.Root = It.data->root;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(W.Connection, W.Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(W.Connection);

    // One run of each first, unrecorded: the files it reads come from the page cache afterwards.
    for (auto& P : Programs) TimeOne(W, P, 10000);

    std::vector<std::vector<double>> Times(Programs.size());
    for (int r = 0; r < Runs; ++r) {
        // Every run starts with another program, so none always follows the same one.
        for (std::size_t k = 0; k < Programs.size(); ++k) {
            const std::size_t p = (k + std::size_t(r)) % Programs.size();
            const double T = TimeOne(W, Programs[p], 10000);
            if (T < 0) {
                std::fprintf(stderr, "startup_watch: %s mapped no window\n", Programs[p][0]);
                return 1;
            }
            Times[p].push_back(T);
            std::printf("run %2d  %-40s %8.2f ms\n", r + 1, Programs[p][0], T);
        }
    }
    std::printf("\n%-40s %10s %10s %10s %10s\n", "program", "min ms", "median ms", "min ratio",
                "med ratio");
    const double BaseMin = *std::min_element(Times.back().begin(), Times.back().end());
    const double BaseMedian = Median(Times.back());
    for (std::size_t p = 0; p < Programs.size(); ++p) {
        const double Min = *std::min_element(Times[p].begin(), Times[p].end());
        const double Med = Median(Times[p]);
        std::printf("%-40s %10.2f %10.2f %10.3f %10.3f\n", Programs[p][0], Min, Med, Min / BaseMin,
                    Med / BaseMedian);
    }
    xcb_disconnect(W.Connection);
    return 0;
}
