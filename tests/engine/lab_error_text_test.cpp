// The text of an error as the error box and the command line show it.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "ErrorText.h"
#include "Errors.h"

namespace {

// Checks how an error becomes the text a user sees. The table feeds plain messages to
// ErrorBoxText, where the last character decides whether a full stop is added. The final test
// hands exception objects to ShownErrorText, which must give the same kind of text for them and an
// empty one for a cancel.
struct StopCase {
    const char* Message;
    const char* Shown;
};
// The quotes keep the empty message visible in a failure report.
void PrintTo(const StopCase& C, std::ostream* Out) {
    *Out << '"' << C.Message << '"';
}

class ErrorBoxTextTest : public testing::TestWithParam<StopCase> {};

TEST_P(ErrorBoxTextTest, AppendsFullStopOnlyAfterCodesAbove46) {
    EXPECT_EQ(ErrorBoxText(GetParam().Message), GetParam().Shown);
}

// The Cyrillic rows guard the sign of the comparison: in UTF-8 the last byte of "Ошибка" is 0xB0,
// which is 176 unsigned but -80 in a signed char, and -80 would count as below 46.
INSTANTIATE_TEST_SUITE_P(Table, ErrorBoxTextTest,
                         testing::Values(StopCase{"", ""},  // nothing to end
                                         StopCase{"Floating point overflow",
                                                  "Floating point overflow."},
                                         StopCase{"Done.", "Done."},  // 46 itself
                                         StopCase{"a/b/", "a/b/."},   // 47
                                         StopCase{"Wow!", "Wow!"},    // 33
                                         StopCase{"x-", "x-"},        // 45
                                         StopCase{"'' is not a valid floating point value",
                                                  "'' is not a valid floating point value."},
                                         StopCase{"value '", "value '"},  // 39
                                         StopCase{"2", "2."},             // a digit, 50
                                         StopCase{"Ошибка", "Ошибка."},   // Cyrillic
                                         StopCase{"Итог: ж", "Итог: ж."}));

TEST(ShownErrorText, IsTheBoxTextOfTheWholeMessageAndNothingForACancel) {
    // The length of 48 is given because the text has a NUL inside: built from the pointer alone,
    // the string would end after '0,000001. Count again if the text changes.
    const std::string WithNul("'0,000001\0x' is not a valid floating point value", 48);
    EXPECT_EQ(ShownErrorText(EConvertError(WithNul)), WithNul + ".");
    EXPECT_EQ(ShownErrorText(EOverflow()), "Floating point overflow.");
    EXPECT_EQ(ShownErrorText(std::runtime_error("bad thing")), "bad thing.");
    EXPECT_EQ(ShownErrorText(EAbort()), "");
    // The cancel has a message of its own; only its showing is silent.
    EXPECT_FALSE(WholeMessage(EAbort()).empty());
}

}  // namespace
