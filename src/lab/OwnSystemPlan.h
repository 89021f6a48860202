#pragma once
// What the own-system window (and the page) do between the text and the run: the boxes'
// texts taken from a system's settings, the settings written back into the text from the
// boxes, and the run's plan, whose errors name the box or the place in the text. No toolkit.
#include <string>
#include <string_view>
#include <vector>

#include "Accuracy.h"
#include "Errors.h"
#include "SystemRun.h"
#include "SystemTableText.h"
#include "SystemText.h"

// The boxes of the window, as typed.
struct OwnBoxes {
    std::string Eps, HMin, To, Every;
    Scheme Method = Scheme::FromHalf;
};
enum class OwnBox { Eps, HMin, To, Every };

// A box whose text does not make a run; the message names the box (OwnSystemTexts.h).
class EOwnBoxError : public Exception {
public:
    EOwnBoxError(OwnBox Box, const std::string& Message);
    OwnBox Box() const { return Box_; }

private:
    OwnBox Box_;
};

// The boxes for Text: each setting the text gives, as the language reads it (ReadSettings: a
// byte-order mark, CR LF line ends and comments as ReadSystem takes them) and as written there
// with the decimal separator in force, else what the language takes when it is left out (the
// end point x0 + 10 only when the text reads). Errors are left to ReadSystem.
OwnBoxes BoxesOfText(std::string_view Text);

// Text with its settings those of Boxes: a setting line whose value differs from its box is
// rewritten (its comment kept), a setting missing from the text is added at its end unless the
// box gives the language's default (with the text's own line end). Text already agreeing with
// Boxes comes back unchanged.
std::string TextWithBoxes(std::string_view Text, const OwnBoxes& Boxes);

// Raises EOwnBoxError for the first box that is not a number (before the boxes go into the
// text, which must not take a wrong one).
void CheckOwnBoxes(const OwnBoxes& Boxes);

struct OwnPlan {
    TypedSystem System;
    RunSettings Settings;
    std::vector<Extended> Points;
};
// Raises ELanguageError for the text, EOwnBoxError for a box.
OwnPlan PlanOwnRun(std::string_view Text, const OwnBoxes& Boxes);

// A run's results, point by point.
struct OwnResults {
    std::vector<std::string> Names;
    std::vector<Extended> X;              // the points reached
    std::vector<Extended> Values;         // Names.size() per point
    std::vector<IntervalStats> Stats;     // one per point
    std::vector<ValueAccuracy> Accuracy;  // as Values, once Estimated
    bool Estimated = false;
    std::size_t Count() const { return X.size(); }
    const Extended* Row(std::size_t K) const { return Values.data() + K * Names.size(); }
};

// Runs the plan under Watch, OnPoint after every point (for progress); with Estimate, first the
// reference solution (polled through Watch as at x0), against which every value is judged as
// the command line's --errors judges it. The results hold the points reached even when the run
// ends with an error, which is raised after.
void RunOwnPlan(const OwnPlan& Plan, PassWatch& Watch, OwnResults& Results,
                const std::function<void(std::size_t K)>& OnPoint, bool Estimate = true);

// The table as the command line prints it with --errors --stats, the estimate "?" where there
// is none.
std::string OwnTableText(const OwnResults& Results);
