#pragma once
// What the own-system window (and the page) do between the text and the run: the boxes'
// texts taken from a system's settings, the settings written back into the text from the
// boxes, and the run's plan, whose errors name the box or the place in the text. No toolkit.
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "SystemRun.h"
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
