// The own-system window's boxes and its text: the boxes read from the settings written, the
// boxes written back into the text, and the errors that name a box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DecimalSeparator.h"
#include "Expression.h"
#include "LanguageError.h"
#include "OwnSystemPlan.h"
#include "OwnSystemTexts.h"

namespace {

class OwnBoxesTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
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
    // A grid that cannot be made names the box of the setting the command line places its
    // error at: every's for what every alone decides, to's for an end point at x0.
    struct GridCase {
        const char* To;
        const char* Every;
        OwnBox Box;
    } const Grids[] = {
        {"101", "0,3", OwnBox::Every},    // 101 is no whole multiple of it
        {"101", "0", OwnBox::Every},      // no step at all
        {"101", "1e-30", OwnBox::Every},  // more points than a run gives
        {"0", "1", OwnBox::To},           // the end is x0
    };
    for (const GridCase& G : Grids) {
        B = BoxesOfText(OwnStartText);
        B.To = G.To;
        B.Every = G.Every;
        try {
            PlanOwnRun(OwnStartText, B);
            ADD_FAILURE() << G.To << " " << G.Every << ": no error";
        } catch (const EOwnBoxError& E) {
            EXPECT_EQ(E.Box(), G.Box) << G.To << " " << G.Every << ": " << E.what();
            EXPECT_EQ(
                std::string(E.what()).rfind(G.Box == OwnBox::To ? OwnToLabel : OwnEveryLabel, 0),
                0u)
                << E.what();
        }
    }
}

// One reading of a text's settings: the boxes shown for a text, taken as they stand, make the
// run that the text itself makes, for every example and for the forms a text may take.
struct SettingsCase {
    std::string Name;
    std::string Text;
};

std::vector<SettingsCase> SettingsCases() {
    std::vector<SettingsCase> Cases;
    for (const auto& Entry : std::filesystem::directory_iterator(QUORVANE_SYSTEMS_DIR)) {
        std::ifstream In(Entry.path(), std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        std::string Name = Entry.path().stem().string();
        for (char& C : Name)
            if (C == '-') C = '_';
        Cases.push_back({"example_" + Name, Text.str()});
    }
    EXPECT_GE(Cases.size(), 1u) << "no examples in " << QUORVANE_SYSTEMS_DIR;
    const std::string Body = "u' = -u\nu(0) = 1\n";
    Cases.push_back({"ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "eps = 0.01\nu' = -u\nu(0) = 1\n"});
    Cases.push_back({"CrLf", "u' = -u\r\nu(0) = 1\r\neps = 0.01\r\nevery = 0.5\r\nto = 3\r\n"});
    Cases.push_back({"CommentAfterASetting", Body + "every = 0.25 # a quarter\nto = 2#end\n"});
    Cases.push_back({"SpacesAndTabs", Body + "\thmin\t=\t 1e-9 \t\nmethod =  from-start  \n"});
    Cases.push_back({"Expressions", Body + "to = 2*pi\nevery = pi/4\neps = 10^-8\n"});
    Cases.push_back({"DecimalComma", Body + "every = 0,5\nto = 2,5\n"});
    Cases.push_back({"AllInOne",
                     "\xEF\xBB\xBFu' = -u # decay\r\nu(1) = 1\r\n"
                     "method = from-start # textbook\r\nto = 4 # end\r\n"});
    return Cases;
}

void PrintTo(const SettingsCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class OwnBoxesOfEveryText : public ::testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_P(OwnBoxesOfEveryText, MakeTheRunTheTextMakes) {
    const std::string& Text = GetParam().Text;
    const RunSettings Own = SettingsOf(ReadSystem(Text));
    const OwnBoxes Boxes = BoxesOfText(Text);
    const OwnPlan Plan = PlanOwnRun(Text, Boxes);
    EXPECT_TRUE(Plan.Settings.X0 == Own.X0);
    EXPECT_TRUE(Plan.Settings.To == Own.To) << Boxes.To;
    EXPECT_TRUE(Plan.Settings.Every == Own.Every) << Boxes.Every;
    EXPECT_TRUE(Plan.Settings.Eps == Own.Eps) << Boxes.Eps;
    EXPECT_TRUE(Plan.Settings.HMin == Own.HMin) << Boxes.HMin;
    EXPECT_EQ(Plan.Settings.Method, Own.Method);
    // Boxes that agree with the text leave it as it is, but for the end point, which is always
    // written since its default depends on x0.
    const bool ToWritten = ReadSystem(Text).Places[static_cast<std::size_t>(Setting::To)].Written();
    const std::string LineEnd = Text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    EXPECT_EQ(TextWithBoxes(Text, Boxes), ToWritten ? Text : Text + "to = " + Boxes.To + LineEnd);
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndForms, OwnBoxesOfEveryText,
                         ::testing::ValuesIn(SettingsCases()),
                         [](const auto& Info) { return Info.param.Name; });

TEST_F(OwnBoxesTest, ABoxWrittenBackKeepsAByteOrderMarkAndCrLf) {
    const std::string Text =
        "\xEF\xBB\xBF"
        "eps = 0.01  # coarse\r\nu' = -u\r\nu(0) = 1\r\n";
    OwnBoxes B = BoxesOfText(Text);
    EXPECT_EQ(B.Eps, "0,01");
    B.Eps = "1e-9";
    B.To = "4";
    const std::string With = TextWithBoxes(Text, B);
    EXPECT_EQ(With,
              "\xEF\xBB\xBF"
              "eps = 1e-9  # coarse\r\nu' = -u\r\nu(0) = 1\r\nto = 4\r\n");
    EXPECT_TRUE(SettingsOf(ReadSystem(With)).Eps == ReadConstantText("1e-9"));
}

TEST_F(OwnBoxesTest, OfASettingWrittenTwiceShowTheFirstAndTheRunRefusesTheSecond) {
    const std::string Text = "u' = -u\nu(0) = 1\neps = 0.01\neps = 0.5\n";
    try {
        ReadSystem(Text);
        ADD_FAILURE() << "no error";
    } catch (const ELanguageError& E) {
        EXPECT_EQ(E.Line(), 4);
    }
    OwnBoxes B = BoxesOfText(Text);
    EXPECT_EQ(B.Eps, "0,01");  // what the language had read when it stopped
    // A box written back goes to the first; the second still stops the run.
    B.Eps = "1e-8";
    B.To = "10";
    const std::string With = TextWithBoxes(Text, B);
    EXPECT_EQ(With, "u' = -u\nu(0) = 1\neps = 1e-8\neps = 0.5\nto = 10\n");
    EXPECT_THROW(PlanOwnRun(With, B), ELanguageError);
}

TEST_F(OwnBoxesTest, ShowASettingOfATextWithErrorsElsewhereOrInItsValue) {
    EXPECT_EQ(BoxesOfText("u' = -u +\nevery = 0.1\n").Every, "0,1");
    const std::string Text = "u' = -u\nu(0) = 1\nevery = 0.1 +\n";
    EXPECT_EQ(BoxesOfText(Text).Every, "0,1 +");  // as typed, for the student to mend
    EXPECT_THROW(ReadSystem(Text), ELanguageError);
    EXPECT_EQ(BoxesOfText("u' = -u\nmethod = sideways\n").Method, Scheme::FromHalf);
}

}  // namespace
