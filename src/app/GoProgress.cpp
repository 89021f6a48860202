#include "GoProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Errors.h"
#include "GoRun.h"

TGoProgress::TGoProgress(TForm* Owner) : Window_(Owner, "Quorvane") {
    Watch_.Poll = [this](Extended X) { Poll(X); };
    Clock_.start();
}

void TGoProgress::Poll(Extended X) {
    const qint64 Now = Clock_.elapsed();
    if (!Window_.Shown() && Now < ShowAfterMs) return;
    if (Window_.Shown() && Now - LastRefreshMs_ < RefreshEveryMs) {
        // Between refreshes only the user's input is looked at.
        Window_.HandleEvents();
    } else {
        LastRefreshMs_ = Now;
        Window_.Update(Text(X, Now), Done_, GoIntervals);
    }
    if (Window_.Cancelled()) throw EAbort();
}

std::string TGoProgress::DurationText(double Seconds) {
    if (Seconds >= 365.0 * 24 * 3600) return "больше года";
    if (Seconds >= 2.0 * 24 * 3600) return "около " + std::to_string(long(Seconds / 86400)) + " дн.";
    const long Total = std::lround(Seconds);
    char Text[32];
    if (Total >= 3600)
        std::snprintf(Text, sizeof Text, "%ld:%02ld:%02ld", Total / 3600, Total / 60 % 60,
                      Total % 60);
    else
        std::snprintf(Text, sizeof Text, "%ld:%02ld", Total / 60, Total % 60);
    return Text;
}

void TGoProgress::IntervalDone(int N) {
    Done_ = N;
    IntervalStartMs_ = Clock_.elapsed();
}

double TGoProgress::SecondsLeft(Extended X, qint64 NowMs) const {
    const double Within = std::clamp(double(X) - Done_, 0.0, 1.0);
    const double InCurrent = double(NowMs - IntervalStartMs_) / 1000;
    if (Within <= 0 || NowMs < 1000) return -1;
    // The interval under way at its own pace; each later one at least at the mean pace of
    // those done, or at the current one's if that is slower (the step shrinks as a run creeps).
    const double Current = InCurrent / Within;
    double Each = Current;
    if (Done_ > 0) Each = std::max(Each, double(IntervalStartMs_) / 1000 / Done_);
    return (Current - InCurrent) + Each * (GoIntervals - Done_ - 1);
}

std::string TGoProgress::Text(Extended X, qint64 NowMs) const {
    const double Left = SecondsLeft(X, NowMs);
    return "Вычисляется отрезок " + std::to_string(Done_ + 1) + " из " +
           std::to_string(GoIntervals) + "\nПрошло: " + DurationText(double(NowMs) / 1000) +
           "\nОсталось: " + (Left < 0 ? std::string("пока не оценить") : DurationText(Left));
}
