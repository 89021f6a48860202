// Start-up time of windowed programs on an X display: the time from starting a program to the
// moment its first top-level window is mapped, read from the server's own MapNotify event (no
// polling), and to the moment every window it maps has drawn on the screen (the server's damage
// reports for the root window: a mapped window shows nothing of its own until the program paints
// it), for several programs with their runs interleaved, so that a busy machine slows all of them
// alike.
//
//   startup_watch [--runs N] -- PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...
//
// Each run forks, takes the clock, execs the program and waits for the first MapNotify of a
// child of the root window, then until every window mapped has drawn and no further window has
// come for a while; then the program is ended with SIGTERM.
// Prints every run, then the minimum and median of each program and their ratios to the last
// program's.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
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
    std::uint8_t DamageNotify = 0;  // the event code of the damage extension's notification
};

struct Timing {
    double Mapped = -1;  // milliseconds from the fork to the first window mapped
    double Drawn = -1;   // ... to the moment every window mapped has drawn on the screen
};

// A window mapped during a run, where it lies on the screen, and when it first drew there.
struct Shown {
    int Left, Top, Right, Bottom;
    double Drawn = -1;
};

// How long a run waits, after its last window has drawn, for a further window.
constexpr double QuietMs = 300;

// The times of one run; negative times on failure.
Timing TimeOne(Watch& W, const std::vector<char*>& Argv, double TimeoutMs) {
    // Nothing left over from an earlier run may count.
    std::free(xcb_get_input_focus_reply(W.Connection, xcb_get_input_focus(W.Connection), nullptr));
    while (xcb_generic_event_t* E = xcb_poll_for_event(W.Connection)) std::free(E);
    const double Start = Now();
    const pid_t Child = fork();
    if (Child < 0) return Timing{};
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
    Timing T;
    std::vector<Shown> Windows;
    double LastChange = 0;  // the last window mapped or first drawn
    const auto AllDrawn = [&] {
        return !Windows.empty() && std::all_of(Windows.begin(), Windows.end(),
                                               [](const Shown& S) { return S.Drawn >= 0; });
    };
    const int Fd = xcb_get_file_descriptor(W.Connection);
    bool Ended = false;
    while (!Ended) {
        while (xcb_generic_event_t* E = xcb_poll_for_event(W.Connection)) {
            const int Type = E->response_type & 0x7F;
            if (Type == XCB_MAP_NOTIFY) {
                const double At = Now() - Start;
                if (T.Mapped < 0) T.Mapped = At;
                const auto* Map = reinterpret_cast<xcb_map_notify_event_t*>(E);
                if (xcb_get_geometry_reply_t* G = xcb_get_geometry_reply(
                        W.Connection, xcb_get_geometry(W.Connection, Map->window), nullptr)) {
                    Windows.push_back({G->x, G->y, G->x + G->width + 2 * G->border_width,
                                       G->y + G->height + 2 * G->border_width});
                    LastChange = At;
                    std::free(G);
                }
            } else if (Type == W.DamageNotify) {
                // The root window's damage: the rectangle drawn, in screen coordinates; it
                // belongs to the window that holds it, the one mapped last if several do
                // (a window is drawn only where nothing lies on top of it).
                const auto* D = reinterpret_cast<xcb_damage_notify_event_t*>(E);
                const int L = D->area.x, Tp = D->area.y;
                const int R = L + D->area.width, B = Tp + D->area.height;
                for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {
                    if (L >= It->Left && Tp >= It->Top && R <= It->Right && B <= It->Bottom) {
                        if (It->Drawn < 0) It->Drawn = LastChange = Now() - Start;
                        break;
                    }
                }
            }
            std::free(E);
        }
        const double Elapsed = Now() - Start;
        if (AllDrawn() && Elapsed - LastChange >= QuietMs) break;
        const double Left = TimeoutMs - Elapsed;
        if (Left <= 0) break;
        int Status;
        if (waitpid(Child, &Status, WNOHANG) == Child) Ended = true;  // ended on its own
        pollfd P{Fd, POLLIN, 0};
        if (!Ended) poll(&P, 1, int(std::min(Left, 50.0)) + 1);
    }
    if (!Ended) {
        kill(Child, SIGTERM);
        int Status;
        waitpid(Child, &Status, 0);
    }
    if (AllDrawn())
        for (const Shown& S : Windows) T.Drawn = std::max(T.Drawn, S.Drawn);
    return T;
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
    Programs.erase(
        std::remove_if(Programs.begin(), Programs.end(), [](const auto& P) { return P.empty(); }),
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
    const xcb_query_extension_reply_t* Damage =
        xcb_get_extension_data(W.Connection, &xcb_damage_id);
    if (!Damage || !Damage->present) {
        std::fprintf(stderr, "startup_watch: the display has no damage extension\n");
        return 1;
    }
    W.DamageNotify = std::uint8_t(Damage->first_event + XCB_DAMAGE_NOTIFY);
    std::free(xcb_damage_query_version_reply(
        W.Connection, xcb_damage_query_version(W.Connection, 1, 1), nullptr));
    // Drawing into any window on the screen damages the root window's contents; every drawing
    // is reported with its rectangle.
    xcb_damage_create(W.Connection, xcb_generate_id(W.Connection), W.Root,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(W.Connection);

    // One run of each first, unrecorded: the files it reads come from the page cache afterwards.
    for (auto& P : Programs) TimeOne(W, P, 10000);

    std::vector<std::vector<double>> Mapped(Programs.size()), Drawn(Programs.size());
    for (int r = 0; r < Runs; ++r) {
        // Every run starts with another program, so none always follows the same one.
        for (std::size_t k = 0; k < Programs.size(); ++k) {
            const std::size_t p = (k + std::size_t(r)) % Programs.size();
            const Timing T = TimeOne(W, Programs[p], 10000);
            if (T.Mapped < 0 || T.Drawn < 0) {
                std::fprintf(stderr, "startup_watch: %s %s\n", Programs[p][0],
                             T.Mapped < 0 ? "mapped no window" : "drew nothing");
                return 1;
            }
            Mapped[p].push_back(T.Mapped);
            Drawn[p].push_back(T.Drawn);
            std::printf("run %2d  %-40s mapped %8.2f ms  drawn %8.2f ms\n", r + 1, Programs[p][0],
                        T.Mapped, T.Drawn);
        }
    }
    const auto Table = [&](const char* What, const std::vector<std::vector<double>>& Times) {
        std::printf("\n%-40s %10s %10s %10s %10s\n", What, "min ms", "median ms", "min ratio",
                    "med ratio");
        const double BaseMin = *std::min_element(Times.back().begin(), Times.back().end());
        const double BaseMedian = Median(Times.back());
        for (std::size_t p = 0; p < Programs.size(); ++p) {
            const double Min = *std::min_element(Times[p].begin(), Times[p].end());
            const double Med = Median(Times[p]);
            std::printf("%-40s %10.2f %10.2f %10.3f %10.3f\n", Programs[p][0], Min, Med,
                        Min / BaseMin, Med / BaseMedian);
        }
    };
    Table("first window mapped", Mapped);
    Table("every window drawn", Drawn);
    xcb_disconnect(W.Connection);
    return 0;
}
