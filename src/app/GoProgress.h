#pragma once
// The watch over a Go! run of the main window. A run that has not ended after half a second
// gets a modal progress window: the interval under way, the time so far and an estimate of the
// time left, refreshed at most ten times a second. Its Cancel (or Escape, or its close box)
// ends the run after the pass under way, silently; the lines written so far stay.
#include <QElapsedTimer>
#include <string>

#include "Extended.h"
#include "ProgressWindow.h"
#include "RunLimits.h"

class TForm;

class TGoProgress {
public:
    explicit TGoProgress(TForm* Owner);
    PassWatch& Watch() { return Watch_; }
    // Interval [N - 1, N] is done and written.
    void IntervalDone(int N);

    static constexpr int ShowAfterMs = 500;
    static constexpr int RefreshEveryMs = 100;

    // "1:05", "1:02:03", ...: the time in the window's texts.
    static std::string DurationText(double Seconds);

private:
    void Poll(Extended X);
    std::string Text(Extended X, qint64 NowMs) const;
    // Seconds until the run ends, from the pace of the intervals so far and of the one under
    // way; negative when there is nothing to go by yet.
    double SecondsLeft(Extended X, qint64 NowMs) const;

    PassWatch Watch_;
    TProgressWindow Window_;
    QElapsedTimer Clock_;
    qint64 LastRefreshMs_ = 0;
    int Done_ = 0;
    qint64 IntervalStartMs_ = 0;  // when the interval under way began
};
