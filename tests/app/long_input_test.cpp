// Texts pasted into the main window's boxes reach Go! whole, however long: a cut text would run
// with a different number, or make an invalid text valid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <string>

#include "AppTesting.h"
#include "MainWindowFixture.h"

namespace {

void Paste(TEdit* Edit, const std::string& Text) {
    QApplication::clipboard()->setText(QString::fromStdString(Text));
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(MainWindow, PastedAccuracyBeyondThirtyTwoThousandCharactersKeepsItsExponent) {
    Go();
    const std::string Y = Form1->Memo1->Text(), W = Form1->Memo3->Text();
    ASSERT_EQ(Form1->Memo1->LineCount(), 102);

    // 10^-6 written with 32,765 zeros before its exponent.
    Paste(Form1->Edit1, "1," + std::string(32765, '0') + "E-6");
    Go();
    EXPECT_TRUE(ErrorBoxes().empty());
    EXPECT_EQ(Form1->Memo1->Text(), Y);
    EXPECT_EQ(Form1->Memo3->Text(), W);
}

TEST_F(MainWindow, PastedMegabyteMinimumStepIsRefusedWhole) {
    const std::string Step = "0,001" + std::string(1 << 20, ' ') + "x";
    Paste(Form1->Edit2, Step);
    Go();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].Text, "'" + Step + "' is not a valid floating point value.");
    EXPECT_TRUE(ListsEmpty());
}

}  // namespace
