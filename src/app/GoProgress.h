#pragma once
// The watch over a Go! run of the main window (the own-system window runs its own on a thread,
// OwnWork.h). A run that has not ended after half a second gets a modal progress window: the
// interval under way, the x reached and the step, the time so far and an estimate of the time
// left (ProgressText.h), refreshed at most ten times a second.
// Its Cancel (or Escape, or its close box) ends the run after the pass under way, silently; the
// lines written so far stay.
#include <QElapsedTimer>

#include "Extended.h"
#include "ProgressPacer.h"
#include "ProgressText.h"
#include "ProgressWindow.h"
#include "RunLimits.h"

class QWidget;

class TGoProgress {
public:
    explicit TGoProgress(QWidget* Owner);
    PassWatch& Watch() { return Watch_; }
    // Interval [N - 1, N] is done and written.
    void IntervalDone(int N) { Done_ = N; }

private:
    void Poll(Extended X, Extended H);

    PassWatch Watch_;
    TProgressWindow Window_;
    QElapsedTimer Clock_;
    ProgressPacer Pacer_;
    TimeLeftEstimate Estimate_;
    int Done_ = 0;
    int Intervals_;
};
