// What assistive technology sees of a form: its kind, its modal state and its children, with the
// bevels left out as decoration.
#include <gtest/gtest.h>
#include <QAccessible>
#include <vector>
#include "Bevel.h"
#include "BitBtn.h"
#include "Label.h"
#include "Form.h"
#include "FormsTesting.h"

namespace {

QAccessibleInterface* Of(QObject* Object) {
    return QAccessible::queryAccessibleInterface(Object);
}

// A form with a framed label beside a button, as the program's windows have them.
class FramedForm : public testing::Test {
protected:
    FramedForm() {
        Form.SetClientSize(300, 200);
        Bevel = new TBevel(&Form);
        Bevel->SetBounds(8, 8, 200, 100);
        Label = new TLabel(&Form);
        Label->SetBounds(16, 16, 100, 20);
        Label->SetCaption("Точность:");
        Button = new TBitBtn(&Form);
        Button->SetBounds(220, 8, 70, 30);
        Button->SetCaption("Go!");
    }
    std::vector<QObject*> Children() const {
        std::vector<QObject*> Result;
        QAccessibleInterface* Window = Of(const_cast<TForm*>(&Form));
        for (int I = 0; I < Window->childCount(); ++I) Result.push_back(Window->child(I)->object());
        return Result;
    }
    TForm Form;
    TBevel* Bevel;
    TLabel* Label;
    TBitBtn* Button;
};

TEST_F(FramedForm, IsAFrameOrWhenAskedADialogNamedByItsCaption) {
    Form.SetCaption("Пример");
    QAccessibleInterface* Window = Of(&Form);
    ASSERT_TRUE(Window);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), QString::fromUtf8("Пример"));
    Form.SetAccessibleDialog(true);
    EXPECT_EQ(Window->role(), QAccessible::Dialog);
    EXPECT_FALSE(Window->state().modal);
}

TEST_F(FramedForm, LeavesTheBevelOutOfItsChildren) {
    // The bevel lies first in the stacking order, under what it frames.
    EXPECT_EQ(Children(), (std::vector<QObject*>{Label, Button}));
    QAccessibleInterface* Window = Of(&Form);
    for (int I = 0; I < Window->childCount(); ++I) {
        EXPECT_EQ(Window->indexOfChild(Window->child(I)), I);
        EXPECT_EQ(Window->child(I)->parent(), Window);
    }
    EXPECT_EQ(Window->indexOfChild(Of(Bevel)), -1);
    EXPECT_EQ(Window->child(2), nullptr);
    EXPECT_EQ(Window->child(-1), nullptr);
    // The bevel itself, if asked for, is decoration: invisible.
    EXPECT_TRUE(Of(Bevel)->state().invisible);
}

TEST_F(FramedForm, APointOnTheBevelFindsWhatItFramesOrNothing) {
    Form.Show();
    QAccessibleInterface* Window = Of(&Form);
    const QPoint OnLabel = Form.mapToGlobal(QPoint(20, 20));
    const QPoint OnBevelOnly = Form.mapToGlobal(QPoint(150, 80));
    ASSERT_TRUE(Window->childAt(OnLabel.x(), OnLabel.y()));
    EXPECT_EQ(Window->childAt(OnLabel.x(), OnLabel.y())->object(), Label);
    EXPECT_EQ(Window->childAt(OnBevelOnly.x(), OnBevelOnly.y()), nullptr);
}

TEST_F(FramedForm, IsModalExactlyWhileShowModalShowsIt) {
    Form.SetAccessibleDialog(true);
    QAccessibleInterface* Window = Of(&Form);
    bool ModalInside = false;
    {
        Watchdog Guard;
        Soon([&] {
            ModalInside = Window->state().modal;
            Form.Close();
        });
        Form.ShowModal();
    }
    EXPECT_TRUE(ModalInside);
    EXPECT_FALSE(Window->state().modal);
    // Shown without ShowModal it is a dialog, not modal.
    Form.Show();
    EXPECT_FALSE(Window->state().modal);
    EXPECT_EQ(Window->role(), QAccessible::Dialog);
}

}  // namespace
