// Whether the windows have a display to open on, decided before the toolkit starts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DisplayCheck.h"

namespace {

// Checks NoDisplayForTheWindows against a table of settings and expected answers. A setting holds
// the arguments and three texts that may be null: the platform, the X11 display and the Wayland
// display. One test body serves the whole table, so a new rule needs just a new row.
struct DisplayCase {
    const char* Name;
    DisplaySetting Setting;
    bool Missing;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DisplayCase.
[[maybe_unused]] void PrintTo(const DisplayCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class Display : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Display, IsMissingOnlyForTheX11PlatformWithNoneSet) {
    EXPECT_EQ(NoDisplayForTheWindows(GetParam().Setting), GetParam().Missing);
}

const std::vector<std::string> NoOptions{"quorvane"};

// An empty text counts as null, and the part after the colon in xcb:nomitshm changes nothing. A
// list lacks a display when it names xcb alone: xcb;offscreen gives false, xcb;xcb true. In
// TheLastOptionWins the final xcb beats both the earlier offscreen and the variable. The names
// become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Display,
    ::testing::Values(
        DisplayCase{"NothingSet", {NoOptions, nullptr, nullptr, nullptr}, true},
        DisplayCase{"EmptyTexts", {NoOptions, "", "", ""}, true},
        DisplayCase{"X11PlatformChosen", {NoOptions, "xcb", nullptr, nullptr}, true},
        DisplayCase{"X11WithArguments", {NoOptions, "xcb:nomitshm", nullptr, nullptr}, true},
        DisplayCase{"AnX11Display", {NoOptions, nullptr, ":0", nullptr}, false},
        DisplayCase{"AWaylandDisplay", {NoOptions, nullptr, nullptr, "wayland-0"}, false},
        DisplayCase{"Offscreen", {NoOptions, "offscreen", nullptr, nullptr}, false},
        DisplayCase{"Wayland", {NoOptions, "wayland", nullptr, nullptr}, false},
        DisplayCase{"AListWithAFallback", {NoOptions, "xcb;offscreen", nullptr, nullptr}, false},
        DisplayCase{"AListOfX11Only", {NoOptions, "xcb;xcb", nullptr, nullptr}, true},
        DisplayCase{"OptionOverTheVariable",
                    {{"quorvane", "-platform", "offscreen"}, "xcb", nullptr, nullptr},
                    false},
        DisplayCase{"DoubleDashOption",
                    {{"quorvane", "--platform", "offscreen"}, nullptr, nullptr, nullptr},
                    false},
        DisplayCase{"TheLastOptionWins",
                    {{"quorvane", "-platform", "offscreen", "-platform", "xcb"},
                     "offscreen",
                     nullptr,
                     nullptr},
                    true},
        DisplayCase{
            "OptionWithoutAValue", {{"quorvane", "-platform"}, nullptr, nullptr, nullptr}, true}),
    [](const ::testing::TestParamInfo<DisplayCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
