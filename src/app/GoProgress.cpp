/*
 * Ties a run's watch to the progress window: the constructor starts the clock and hands Poll to
 * the watch, and each Poll refreshes the window, handles its events or returns at once.
 */
#include "GoProgress.h"

#include "Errors.h"
#include "GoRun.h"

TGoProgress::TGoProgress(QWidget* Owner)
    : Window_(Owner, ProgressCaption), Estimate_(0, GoIntervals), Intervals_(GoIntervals) {
    // The callback holds this, so the object must outlive the run and not move.
    Watch_.Poll = [this](Extended X, Extended H) { Poll(X, H); };
    Clock_.start();
}

void TGoProgress::Poll(Extended X, Extended H) {
    const qint64 Now = Clock_.elapsed();
    if (Pacer_.Due(double(Now))) {
        const double Seconds = double(Now) / 1000;
        Estimate_.Observe(Seconds, double(X));
        Window_.Update(ProgressText(Done_, Intervals_, X, H, Seconds, Estimate_.SecondsLeft()),
                       Done_, Intervals_);
    } else if (Window_.Shown()) {
        // Between refreshes only the user's input is looked at.
        Window_.HandleEvents();
    } else {
        return;
    }
    if (Window_.Cancelled()) throw EAbort();
}
