// Keyboard: Enter in an input box presses the default button, Enter and Space press the focused
// button, Enter in a list breaks the line, and Escape presses nothing.
#include <gtest/gtest.h>
#include <QTest>
#include <map>
#include "BitBtn.h"
#include "Edit.h"
#include "Memo.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

class Keys : public testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(400, 300);
        Go = Button("Go!", 0);
        Go->SetDefault(true);
        Other = Button("Очистить", 1);
        Edit = new TEdit(&Form);
        Edit->SetBounds(200, 10, 89, 21);
        Edit->SetText("0,001");
        Memo = new TMemo(&Form);
        Memo->SetBounds(200, 40, 161, 193);
        Form.Show();
        ASSERT_TRUE(WaitActive(&Form));
    }
    // The handler keeps the Caption pointer and not a copy of the text, so callers must pass
    // strings that outlive the button, such as literals. Index sets the row: 0 gives y = 10 and 1
    // gives y = 50.
    TBitBtn* Button(const char* Caption, int Index) {
        auto* B = new TBitBtn(&Form);
        B->SetCaption(Caption);
        B->SetBounds(10, 10 + 40 * Index, 89, 33);
        B->OnClick = [this, Caption](TObject*) { ++Presses[Caption]; };
        return B;
    }
    void Press(QWidget* Target, Qt::Key Key) {
        Target->setFocus();
        QTest::keyClick(Target, Key);
    }
    TForm Form;
    TBitBtn* Go;
    TBitBtn* Other;
    TEdit* Edit;
    TMemo* Memo;
    // Counts presses by caption. Reading a caption that was never pressed adds it with 0, so the
    // tests can compare without looking it up first.
    std::map<std::string, int> Presses;
};

TEST_F(Keys, DefaultButtonIsRecordedAndDrawnAsDefault) {
    EXPECT_EQ(Form.DefaultButton(), Go);
    EXPECT_TRUE(Go->isDefault());
    EXPECT_FALSE(Other->isDefault());
}

TEST_F(Keys, EnterAndReturnInEditPressDefaultButtonAndKeepText) {
    // Qt has separate codes for the main key (Return) and the keypad key (Enter). Both must work,
    // which makes two presses.
    Press(Edit, Qt::Key_Return);
    Press(Edit, Qt::Key_Enter);
    EXPECT_EQ(Presses["Go!"], 2);
    EXPECT_EQ(Presses["Очистить"], 0);
    EXPECT_EQ(Edit->Text(), "0,001");
}

TEST_F(Keys, EditTakesAnyTextUnchecked) {
    Edit->setFocus();
    Edit->clear();
    // Letters, a point, a comma and a trailing space all go in, so the box applies no number
    // format while typing.
    QTest::keyClicks(Edit, "1.5e-x, ");
    EXPECT_EQ(Edit->Text(), "1.5e-x, ");
}

// Other has the focus while Go is the default, so a press that reached the default button would
// show in Go's count. The last part checks that Go itself answers once when focused.
TEST_F(Keys, EnterAndSpacePressTheFocusedButtonNotTheDefault) {
    Press(Other, Qt::Key_Return);
    Press(Other, Qt::Key_Enter);
    Press(Other, Qt::Key_Space);
    EXPECT_EQ(Presses["Очистить"], 3);
    EXPECT_EQ(Presses["Go!"], 0);
    Press(Go, Qt::Key_Return);
    EXPECT_EQ(Presses["Go!"], 1);
}

TEST_F(Keys, EnterInMemoBreaksTheLineAndPressesNothing) {
    Memo->SetText("ab");
    Memo->setFocus();
    QTextCursor Cursor = Memo->textCursor();
    // Puts the caret between a and b, so both breaks fall inside the line and the text after them
    // shows where they went.
    Cursor.setPosition(1);
    Memo->setTextCursor(Cursor);
    QTest::keyClick(Memo, Qt::Key_Return);
    // In a Qt text edit Shift+Enter by default inserts a soft line separator within the same
    // block. The list must make a real line of it, giving three lines and CR LF in the text.
    QTest::keyClick(Memo, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(Memo->Text(), "a\r\n\r\nb");
    EXPECT_EQ(Memo->LineCount(), 3);
    EXPECT_EQ(Presses["Go!"], 0);
    EXPECT_EQ(Presses["Очистить"], 0);
}

TEST_F(Keys, TabInMemoMovesFocusOnInsteadOfTyping) {
    Memo->SetText("x");
    Memo->setFocus();
    QTest::keyClick(Memo, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Memo);
    EXPECT_EQ(Memo->Text(), "x");
}

TEST_F(Keys, EscapeAnywherePressesNothing) {
    // The casts give the list one element type, since the four controls are of different classes.
    for (QWidget* Target : {static_cast<QWidget*>(Go), static_cast<QWidget*>(Other),
                            static_cast<QWidget*>(Edit), static_cast<QWidget*>(Memo)})
        Press(Target, Qt::Key_Escape);
    EXPECT_EQ(Presses["Go!"], 0);
    EXPECT_EQ(Presses["Очистить"], 0);
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(Keys, EnterInEditWithoutDefaultButtonDoesNothing) {
    Go->SetDefault(false);
    // Clearing the flag on the current default button also clears the form's record of it, leaving
    // a null pointer that Enter in the edit has to cope with.
    EXPECT_EQ(Form.DefaultButton(), nullptr);
    Press(Edit, Qt::Key_Return);
    EXPECT_EQ(Presses["Go!"], 0);
}

}  // namespace
