#pragma once
// A progress line on a terminal: the x reached, at the windows' pace but from the first pass on
// (a line costs the terminal nothing to show). When the rows go to the same terminal, the line
// is wiped before each row; a signal that ends the program ends the line first.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>

#include "Extended.h"
#include "ProgressPacer.h"

inline constexpr int EndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

class TerminalProgress {
public:
    // Shown on Stream when it is a terminal; Rows is where the table goes.
    TerminalProgress(std::FILE* Stream, std::FILE* Rows);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void Show(Extended X);
    void BeforeRow();
    void Wipe();

private:
    std::FILE* Stream_;
    bool Shared_;
    const std::chrono::steady_clock::time_point Start_ = std::chrono::steady_clock::now();
    ProgressPacer Pacer_{0};
    struct sigaction Before_[std::size(EndingSignals)]{};
};
