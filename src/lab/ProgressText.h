#pragma once
// The texts of a Go! run that goes on, and its estimate of the time left. Times are seconds
// since the run began, from whatever clock the front end has, so every front end shows the same.
#include <deque>
#include <string>

#include "Extended.h"

// The progress window's title.
inline constexpr const char* ProgressCaption = "Расчёт";

// "0:05", "1:05", "1:02:03", "24:00:00", then "около 3 дн." and "больше года".
std::string DurationText(double Seconds);

// "x = 8,05297892681628, шаг 1,2E-13": where the run is and the step it goes on with.
std::string PositionText(Extended X, Extended H);

// The time left, steady enough to read as a countdown that corrects itself rather than a figure
// that swings with every change of the step.
//
// The pace is that of the last PaceWindowSeconds, or of the later half of a younger run's time,
// so a stretch of quicker or slower passes counts for its share of that time only, and a run
// that has slowed for good (the first intervals of a creeping run go at once) is judged by its
// new pace within that time. The figure shown counts down with the clock and moves towards the
// time left at that pace with the time constant SmoothingSeconds; the first figure comes once
// the run has gone on for FirstEstimateAfter.
class TimeLeftEstimate {
public:
    static constexpr double PaceWindowSeconds = 10;
    static constexpr double SmoothingSeconds = 5;
    static constexpr double FirstEstimateAfter = 1;

    // A run from XStart at time 0 to XEnd.
    // XEnd below XStart: a run backwards, x and its pace counted towards smaller x.
    TimeLeftEstimate(double XStart, double XEnd)
        : XEnd_(XEnd), Sign_(XEnd < XStart ? -1 : 1), Seen_{{0, XStart}} {}

    // The run has reached X at Now seconds; an observation no later than the last is ignored.
    void Observe(double Now, double X);
    // Seconds left as shown; negative while there is nothing to go by yet.
    double SecondsLeft() const { return Shown_; }

private:
    struct Sample {
        double Now, X;
    };
    double AtPace(double Pace, double X) const;  // at most a thousand days

    double XEnd_;
    double Sign_;
    std::deque<Sample> Seen_;  // from the last one at or before the window's start
    double Shown_ = -1;        // seconds, as last shown
};

// Beyond this the time left is told in words, with the advice to end the run sooner.
inline constexpr double TimeLeftTold = 24 * 3600.0;

// "1:28:37", "пока не оценить" (negative), or beyond a day "больше суток — задайте больший
// мин. шаг".
std::string TimeLeftText(double Seconds);

// The window's text: "Вычисляется отрезок N из 101", the position, "Прошло: ...", "Осталось: ...",
// one per line; Done intervals are written, SecondsLeft from TimeLeftEstimate.
std::string ProgressText(int Done, Extended X, Extended H, double Elapsed, double SecondsLeft);
// The same for a run of Total intervals ("Вычисляется отрезок N из Total").
std::string ProgressText(int Done, long Total, Extended X, Extended H, double Elapsed,
                         double SecondsLeft);

// The window's text while the digits are proven, before the run (OwnRun.h's ProveOwnPlan):
// "Доказываются цифры до x = 36", "x = 12,5", "Прошло: ...", "Осталось: ...", one per line.
std::string ProvingProgressText(Extended X, Extended To, double Elapsed, double SecondsLeft);

// The progress line of the table on a terminal: "x = 8,05297892681628 / 101".
std::string TableProgressText(Extended X);
