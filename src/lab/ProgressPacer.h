#pragma once
// When a run that goes on shows its progress: not before the run is ShowAfterMs old, then at
// most every RefreshEveryMs. The times are milliseconds since the run began, read from whatever
// clock the front end has, so that the windows, the command line and the page keep one pace.

// A run still going after half a second shows its progress window, refreshed at most ten times
// a second.
inline constexpr double ProgressShowAfterMs = 500;
inline constexpr double ProgressRefreshEveryMs = 100;

class ProgressPacer {
public:
    constexpr explicit ProgressPacer(double ShowAfterMs = ProgressShowAfterMs,
                                     double RefreshEveryMs = ProgressRefreshEveryMs)
        : ShowAfterMs_(ShowAfterMs), RefreshEveryMs_(RefreshEveryMs) {}

    // Whether the progress is to be shown at NowMs; when it is, NowMs is the time of the last
    // showing from then on.
    constexpr bool Due(double NowMs) {
        if (Shown() ? NowMs - LastMs_ < RefreshEveryMs_ : NowMs < ShowAfterMs_) return false;
        LastMs_ = NowMs;
        return true;
    }
    // Whether the progress has been shown yet.
    constexpr bool Shown() const { return LastMs_ >= 0; }

private:
    double ShowAfterMs_;
    double RefreshEveryMs_;
    double LastMs_ = -1;
};
