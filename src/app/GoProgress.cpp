#include "GoProgress.h"

#include "Errors.h"
#include "GoRun.h"

TGoProgress::TGoProgress(TForm* Owner)
    : Window_(Owner, ProgressCaption), Estimate_(0, GoIntervals) {
    Watch_.Poll = [this](Extended X, Extended H) { Poll(X, H); };
    Clock_.start();
}

void TGoProgress::Poll(Extended X, Extended H) {
    const qint64 Now = Clock_.elapsed();
    if (!Window_.Shown() && Now < ShowAfterMs) return;
    if (Window_.Shown() && Now - LastRefreshMs_ < RefreshEveryMs) {
        // Between refreshes only the user's input is looked at.
        Window_.HandleEvents();
    } else {
        LastRefreshMs_ = Now;
        const double Seconds = double(Now) / 1000;
        Estimate_.Observe(Seconds, double(X));
        Window_.Update(ProgressText(Done_, X, H, Seconds, Estimate_.SecondsLeft()), Done_,
                       GoIntervals);
    }
    if (Window_.Cancelled()) throw EAbort();
}
