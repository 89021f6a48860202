/*
 * Builds the example window, a tool window with one list, its heading and a close button. The
 * constructor puts the design text into the list; FormCreate, called through OnCreate, then writes
 * the example lines in its place.
 */
#include "Unit3.h"

#include <QIcon>

#include "ExampleLines.h"
#include "Pictures.h"
#include "WindowDesigns.h"

TForm3* Form3 = nullptr;

namespace {

consteval const ControlDesign& Design(std::string_view Name) {
    return DesignOf(ExampleWindowDesign, Name);
}

template <class C>
C* Placed(C* Control, const ControlDesign& Design) {
    Control->SetBounds(Design.Left, Design.Top, Design.Width, Design.Height);
    return Control;
}

}  // namespace

TForm3::TForm3() {
    SetCaption(ExampleWindowDesign.Caption);
    SetBorderStyle(bsToolWindow);
    SetClientSize(ExampleWindowDesign.ClientWidth, ExampleWindowDesign.ClientHeight);
    SetPosition(ExampleWindowDesign.Centred ? poScreenCenter : poDesigned, ExampleWindowDesign.Left,
                ExampleWindowDesign.Top);
    SetIcon(QIcon(LoadPngPicture(":/pictures/icon.png")));
    SetAccessibleDialog(true);

    Memo1 = Placed(new TMemo(this), Design("Memo1"));
    Memo1->SetTabOrder(0);
    Memo1->SetText(Design("Memo1").Text);
    // The list is named by its heading. The text comes from the design, since the label itself is
    // created only below.
    Memo1->setAccessibleName(QString::fromUtf8(Design("Label6").Text));

    Label6 = Placed(new TLabel(this), Design("Label6"));
    Label6->SetFont(TFont{"MS Sans Serif", 13, false, clWindowText});
    Label6->SetWordWrap(true);
    Label6->SetCaption(Design("Label6").Text);

    BitBtn1 = Placed(new TBitBtn(this), Design("BitBtn1"));
    BitBtn1->SetTabOrder(1);
    BitBtn1->SetKind(bkClose);
    BitBtn1->SetCaption(Design("BitBtn1").Text);
    BitBtn1->setAccessibleName(QString::fromUtf8(Design("BitBtn1").Text));

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

// List lines count from 0 and example lines from 1, so i = 0 puts ExampleLine(1) over the design
// text.
void TForm3::FormCreate(TObject*) {
    // Line 0 replaces the design text; each later line goes onto the empty line left before it.
    for (int i = 0; i < ExampleLineCount; ++i) Memo1->SetLine(i, ExampleLine(i + 1));
}
