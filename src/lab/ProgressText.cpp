/*
 * Turns the state of a run into the Russian text shown while it works, and estimates the time
 * left. Each new observation of time and x extends a short history, whose ends give the pace; the
 * figure shown is moved towards what that pace implies. The text functions keep no state and share
 * DurationText and PositionText.
 */
#include "ProgressText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GoRun.h"
#include "RealToText.h"

std::string DurationText(double Seconds) {
    if (Seconds >= 365.0 * 24 * 3600) return "больше года";
    if (Seconds >= 2.0 * 24 * 3600)
        return "около " + std::to_string(long(Seconds / 86400)) + " дн.";
    // Rounded once before it is split, so a carry reaches every field: 59.6 gives 60 and reads
    // "1:00", not "0:60".
    const long Total = std::lround(Seconds);
    char Text[32];
    if (Total >= 3600)
        std::snprintf(Text, sizeof Text, "%ld:%02ld:%02ld", Total / 3600, Total / 60 % 60,
                      Total % 60);
    else
        std::snprintf(Text, sizeof Text, "%ld:%02ld", Total / 60, Total % 60);
    return Text;
}

std::string PositionText(Extended X, Extended H) {
    return "x = " + RealToText(X) + ", шаг " + RealToText(H);
}

double TimeLeftEstimate::AtPace(double Pace, double X) const {
    // Far beyond a day only the words are shown; a finite figure can still come back down.
    const double Longest = 1000 * TimeLeftTold;
    // Sign_ makes both distance and pace positive for a run towards smaller x, so one test serves
    // both directions. A pace of zero or away from the end gives Longest.
    const double Left = (XEnd_ - X) * Sign_;
    Pace *= Sign_;
    if (!(Left > 0)) return 0;
    return Pace > 0 && Left / Pace < Longest ? Left / Pace : Longest;
}

void TimeLeftEstimate::Observe(double Now, double X) {
    const double Before = Seen_.back().Now;
    if (!(Now > Before)) return;
    Seen_.push_back({Now, X});
    // The front sample stays the last one at or before the window's start. At Now = 8 the window
    // is 4, so of samples at 0, 3, 5 and 8 the pace is measured from 3.
    const double Window = std::min(PaceWindowSeconds, Now / 2);
    while (Seen_.size() > 2 && Seen_[1].Now <= Now - Window) Seen_.pop_front();
    if (Now < FirstEstimateAfter) return;
    const Sample& From = Seen_.front();
    const double Target = AtPace((X - From.X) / (Now - From.Now), X);
    if (Shown_ < 0) {
        Shown_ = Target;
        return;
    }
    // What was shown, less the time since, moved towards the time left at the pace.
    const double Span = Now - Before;
    const double Countdown = std::max(0.0, Shown_ - Span);
    // The share depends on Span, so frequent and rare observations smooth alike. With 100 shown,
    // Span 5 and Target 80, the countdown 95 becomes about 85.5.
    Shown_ = Countdown + (1 - std::exp(-Span / SmoothingSeconds)) * (Target - Countdown);
}

std::string TimeLeftText(double Seconds) {
    if (Seconds < 0) return "пока не оценить";
    if (Seconds > TimeLeftTold) return "больше суток — задайте больший мин. шаг";
    return DurationText(Seconds);
}

std::string ProgressText(int Done, Extended X, Extended H, double Elapsed, double SecondsLeft) {
    return ProgressText(Done, GoIntervals, X, H, Elapsed, SecondsLeft);
}

std::string ProgressText(int Done, long Total, Extended X, Extended H, double Elapsed,
                         double SecondsLeft) {
    return "Вычисляется отрезок " + std::to_string(Done + 1) + " из " + std::to_string(Total) +
           "\n" + PositionText(X, H) + "\nПрошло: " + DurationText(Elapsed) +
           "\nОсталось: " + TimeLeftText(SecondsLeft);
}

std::string ProvingProgressText(Extended X, Extended To, double Elapsed, double SecondsLeft) {
    return "Доказываются цифры до x = " + RealToText(To) + "\nx = " + RealToText(X) +
           "\nПрошло: " + DurationText(Elapsed) + "\nОсталось: " + TimeLeftText(SecondsLeft);
}

std::string TableProgressText(Extended X) {
    return "x = " + RealToText(X) + " / " + std::to_string(GoIntervals);
}
