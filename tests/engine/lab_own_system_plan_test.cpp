// The own-system window's boxes and its text: the boxes read from the settings written, the
// boxes written back into the text, and the errors that name a box.
#include <gtest/gtest.h>

#include "DecimalSeparator.h"
#include "OwnSystemPlan.h"
#include "OwnSystemTexts.h"

namespace {

class OwnBoxesTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator(','); }
};

TEST_F(OwnBoxesTest, ShowTheSettingsWrittenWithTheSeparatorInForce) {
    const OwnBoxes B = BoxesOfText(OwnStartText);
    EXPECT_EQ(B.Eps, "0,000001");
    EXPECT_EQ(B.HMin, "0,001");
    EXPECT_EQ(B.To, "101");
    EXPECT_EQ(B.Every, "1");
    EXPECT_EQ(B.Method, Scheme::FromHalf);
    SetDecimalSeparator('.');
    EXPECT_EQ(BoxesOfText("u' = u\nu(0) = 1\nevery = 0,5  # half\nmethod = from-start\n").Every,
              "0.5");
    EXPECT_EQ(BoxesOfText("u' = u\nu(0) = 1\nmethod = from-start\n").Method, Scheme::FromStart);
}

TEST_F(OwnBoxesTest, ShowTheLanguagesDefaultsForSettingsLeftOut) {
    const OwnBoxes B = BoxesOfText("u' = -u\nu(1) = 1\n");
    EXPECT_EQ(B.Eps, "0,000001");
    EXPECT_EQ(B.HMin, "0,000001");
    EXPECT_EQ(B.To, "11");  // x0 + 10
    EXPECT_EQ(B.Every, "1");
    EXPECT_EQ(BoxesOfText("u' = -u +\n").To, "");  // no x0 to go by
}

TEST_F(OwnBoxesTest, GoIntoTheTextOnlyWhereTheyDiffer) {
    const std::string Text = "u' = -u\nu(0) = 1\nto = 5   # the end\n";
    OwnBoxes B = BoxesOfText(Text);
    EXPECT_EQ(TextWithBoxes(Text, B), Text);
    B.To = "7,5";
    B.Eps = "1e-8";
    B.Method = Scheme::FromStart;
    const std::string With = TextWithBoxes(Text, B);
    EXPECT_EQ(With, "u' = -u\nu(0) = 1\nto = 7,5   # the end\neps = 1e-8\nmethod = from-start\n");
    // Read back, the text gives the boxes it was written from.
    const OwnBoxes Back = BoxesOfText(With);
    EXPECT_EQ(Back.To, "7,5");
    EXPECT_EQ(Back.Eps, "1e-8");
    EXPECT_EQ(Back.Method, Scheme::FromStart);
    EXPECT_EQ(TextWithBoxes(With, Back), With);
    // The same number written otherwise is no change.
    B = BoxesOfText(Text);
    B.To = "5,0";
    EXPECT_EQ(TextWithBoxes(Text, B), Text);
}

TEST_F(OwnBoxesTest, ABoxThatIsNoNumberOrMakesNoGridIsNamed) {
    OwnBoxes B = BoxesOfText(OwnStartText);
    B.HMin = "x y";
    try {
        CheckOwnBoxes(B);
        ADD_FAILURE() << "no error";
    } catch (const EOwnBoxError& E) {
        EXPECT_EQ(E.Box(), OwnBox::HMin);
        EXPECT_EQ(std::string(E.what()).rfind(OwnHMinLabel, 0), 0u) << E.what();
    }
    B = BoxesOfText(OwnStartText);
    B.Every = "0,3";
    try {
        PlanOwnRun(OwnStartText, B);
        ADD_FAILURE() << "no error";
    } catch (const EOwnBoxError& E) {
        EXPECT_EQ(E.Box(), OwnBox::To);
    }
}

}  // namespace
