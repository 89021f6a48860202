#include "OwnSystemPlan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "DecimalSeparator.h"
#include "Expression.h"
#include "LanguageError.h"
#include "OwnSystemTexts.h"
#include "RealToText.h"

namespace {

const char* BoxLabel(OwnBox Box) {
    switch (Box) {
        case OwnBox::Eps:
            return OwnEpsLabel;
        case OwnBox::HMin:
            return OwnHMinLabel;
        case OwnBox::To:
            return OwnToLabel;
        case OwnBox::Every:
            return OwnEveryLabel;
    }
    return "";
}

// A box's error leaves here as EOwnBoxError, so callers can tell it from an error in the system's
// text.
Extended BoxValue(OwnBox Box, const std::string& Text) {
    try {
        return ReadConstantText(Text);
    } catch (const ELanguageError& E) {
        throw EOwnBoxError(Box, E.Text());
    }
}

// Whether a box's text gives the same number as Written (both read as the language reads).
bool SameValue(const std::string& Box, std::string_view Written) {
    try {
        return ReadConstantText(Box) == ReadConstantText(Written);
    } catch (const ELanguageError&) {
        // When either side does not read as a constant, only identical characters count as
        // agreement.
        return Box == Written;
    }
}

}  // namespace

EOwnBoxError::EOwnBoxError(OwnBox Box, const std::string& Message)
    : Exception(OwnBoxError(BoxLabel(Box), Message)), Box_(Box) {}

OwnBoxes BoxesOfText(std::string_view Text) {
    const WrittenSettings Written = ReadSettings(Text);
    const auto Value = [&](Setting S, std::string Default) {
        std::string V = Written.Places[static_cast<std::size_t>(S)].Written()
                            ? std::string(Written.ValueOf(Text, S))
                            : std::move(Default);
        for (char& C : V)
            if (C == '.' || C == ',') C = DecimalSeparator();
        return V;
    };
    std::string To;
    if (!Written.Places[static_cast<std::size_t>(Setting::To)].Written()) try {
            To = RealToText(SettingsOf(ReadSystem(Text)).To);
        } catch (const ELanguageError&) {
            // Left empty: the text's own error is the one to show.
        }
    OwnBoxes B;
    B.Eps = Value(Setting::Eps, SystemDefaults::EpsText);
    B.HMin = Value(Setting::HMin, SystemDefaults::HMinText);
    B.To = Value(Setting::To, To);
    B.Every = Value(Setting::Every, "1");
    if (Written.Method) B.Method = *Written.Method;
    return B;
}

std::string TextWithBoxes(std::string_view Text, const OwnBoxes& Boxes) {
    const WrittenSettings Written = ReadSettings(Text);
    struct Wanted {
        Setting Of;
        std::string Value;
        const char* Default;  // what the language takes when it is left out, if that is fixed
    };
    // In the order the language's comment lists them, the order in which missing ones are added;
    // "to" depends on x0 and is always written.
    const std::array<Wanted, SettingCount> All{{
        {Setting::To, Boxes.To, nullptr},
        {Setting::Every, Boxes.Every, "1"},
        {Setting::Eps, Boxes.Eps, SystemDefaults::EpsText},
        {Setting::HMin, Boxes.HMin, SystemDefaults::HMinText},
        {Setting::Method, SchemeName(Boxes.Method), SchemeName(Scheme::FromHalf)},
    }};
    const auto Same = [](Setting Of, const std::string& Box, std::string_view Written) {
        return Of == Setting::Method ? Box == Written : SameValue(Box, Written);
    };
    std::string Out(Text);
    // Rewritten from the last value back, so the earlier places stay where they are.
    std::array<const Wanted*, SettingCount> Order{};
    for (std::size_t I = 0; I < SettingCount; ++I) Order[I] = &All[I];
    const auto PlaceOf = [&](const Wanted* W) {
        return Written.Places[static_cast<std::size_t>(W->Of)];
    };
    std::sort(Order.begin(), Order.end(), [&](const Wanted* A, const Wanted* B) {
        return PlaceOf(A).Begin > PlaceOf(B).Begin;
    });
    for (const Wanted* W : Order) {
        const SettingPlace P = PlaceOf(W);
        if (P.Written() && !Same(W->Of, W->Value, Written.ValueOf(Text, W->Of)))
            Out.replace(P.Begin, P.End - P.Begin, W->Value);
    }
    // Lines added end as the text's own lines do.
    const char* LineEnd = Text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string Added;
    for (const Wanted& W : All)
        if (!PlaceOf(&W).Written() && (!W.Default || !Same(W.Of, W.Value, W.Default)))
            Added += std::string(SettingText(W.Of)) + " = " + W.Value + LineEnd;
    if (!Added.empty()) {
        if (!Out.empty() && Out.back() != '\n') Out += LineEnd;
        Out += Added;
    }
    return Out;
}

// The values are dropped; the calls matter for the EOwnBoxError raised at the first unreadable
// box, in this order. Whether the output points can be built is tested only in PlanOwnRun.
void CheckOwnBoxes(const OwnBoxes& Boxes) {
    BoxValue(OwnBox::Eps, Boxes.Eps);
    BoxValue(OwnBox::HMin, Boxes.HMin);
    BoxValue(OwnBox::To, Boxes.To);
    BoxValue(OwnBox::Every, Boxes.Every);
}

OwnPlan PlanOwnRun(std::string_view Text, const OwnBoxes& Boxes) {
    OwnPlan P;
    P.System = ReadSystem(Text);
    P.Settings = SettingsOf(P.System);
    P.Settings.Eps = BoxValue(OwnBox::Eps, Boxes.Eps);
    P.Settings.HMin = BoxValue(OwnBox::HMin, Boxes.HMin);
    P.Settings.To = BoxValue(OwnBox::To, Boxes.To);
    P.Settings.Every = BoxValue(OwnBox::Every, Boxes.Every);
    P.Settings.Method = Boxes.Method;
    Setting About = Setting::To;
    try {
        P.Points = OutputPoints(P.Settings, &About);
    } catch (const ELanguageError& E) {
        // The box of the setting the error is about, where the command line places it.
        throw EOwnBoxError(About == Setting::Every ? OwnBox::Every : OwnBox::To, E.Text());
    }
    return P;
}
