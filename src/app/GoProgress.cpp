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
        Window_.Update(Text(X, double(Now) / 1000), Done_, GoIntervals);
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

std::string TGoProgress::Text(Extended X, double Elapsed) const {
    std::string Result = "Вычисляется отрезок " + std::to_string(Done_ + 1) + " из " +
                         std::to_string(GoIntervals) + "\nПрошло: " + DurationText(Elapsed) +
                         "\nОсталось: ";
    // The share done counts the intervals written and the part of the one under way.
    const double Within = std::clamp(double(X) - Done_, 0.0, 1.0);
    const double Share = (Done_ + Within) / GoIntervals;
    if (Share > 0.001 && Elapsed >= 1)
        Result += DurationText(Elapsed * (1 - Share) / Share);
    else
        Result += "пока не оценить";
    return Result;
}
