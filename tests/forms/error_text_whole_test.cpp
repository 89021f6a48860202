// The error display shows an error's whole message, even one that quotes a NUL character.
#include <gtest/gtest.h>
#include <string>
#include "Application.h"
#include "Errors.h"
#include "FormsTesting.h"

namespace {

TEST(ErrorTextWhole, MessageWithNulReachesTheBoxWhole) {
    const std::string Message("'0,000001\0x' is not a valid floating point value", 48);
    ErrorRecorder Recorder;
    Application->Guard([&] { throw EConvertError(Message); });
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Text, Message + ".");
}

}  // namespace
