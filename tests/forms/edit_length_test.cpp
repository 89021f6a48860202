// An input box keeps every character typed or pasted into it, however long the text, and hands
// it on unchanged (NUL characters included): a cut text could turn into a different number.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <string>
#include "Edit.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

class EditLength : public testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(300, 100);
        Edit = new TEdit(&Form);
        Edit->SetBounds(10, 10, 89, 21);
        Form.Show();
        ASSERT_TRUE(WaitActive(&Form));
        Edit->setFocus();
    }
    TForm Form;
    TEdit* Edit;
};

// 32,765 zeros after "1," and then the exponent: the exponent is what makes it 10^-6.
const std::string LongAccuracy = "1," + std::string(32765, '0');

TEST_F(EditLength, TypingBeyondThirtyTwoThousandCharactersKeepsEveryKey) {
    Edit->SetText(LongAccuracy);
    Edit->end(false);
    QTest::keyClicks(Edit, "E-6");
    EXPECT_EQ(Edit->Text().size(), LongAccuracy.size() + 3);
    EXPECT_EQ(Edit->Text(), LongAccuracy + "E-6");
}

TEST_F(EditLength, PastingAMegabyteKeepsItWhole) {
    const std::string Pasted = "0,001" + std::string(1 << 20, ' ') + "x";
    Edit->clear();
    QApplication::clipboard()->setText(QString::fromStdString(Pasted));
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit->Text().size(), Pasted.size());
    EXPECT_EQ(Edit->Text(), Pasted);
}

TEST_F(EditLength, SetTextRoundTripsLongTextsAndNul) {
    const std::string WithNul("0,000001\0x", 10);
    Edit->SetText(WithNul);
    EXPECT_EQ(Edit->Text(), WithNul);
    const std::string Long(100000, '7');
    Edit->SetText(Long);
    EXPECT_EQ(Edit->Text(), Long);
}

// Each blink of the caret repaints the box, and a paint measures the whole text: a box holding
// a huge text keeps its caret steady, so an idle program does no work; a short text blinks.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* Watched) { Watched->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

TEST_F(EditLength, TheCaretOfAHugeTextHoldsStillAndAShortOneBlinks) {
    PaintCounter Counter(Edit);
    const auto PaintsWhileIdle = [&] {
        QTest::qWait(50);
        Counter.Paints = 0;
        QTest::qWait(1300);  // two blinks and more at the usual rate
        return Counter.Paints;
    };
    ASSERT_GT(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    ASSERT_TRUE(Edit->hasFocus());
    Edit->SetText("0,001");
    EXPECT_GE(PaintsWhileIdle(), 2);
    Edit->SetText(std::string(TEdit::SteadyCaretLength + 1, '7'));
    EXPECT_EQ(PaintsWhileIdle(), 0);
    // Typing still shows: the caret is drawn where it stands.
    Edit->end(false);
    QTest::keyClick(Edit, Qt::Key_Backspace);
    QTest::qWait(50);
    EXPECT_GE(Counter.Paints, 1);
}

}  // namespace
