#include "Unit3.h"

#include <QIcon>

#include "ExampleLines.h"
#include "Pictures.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    SetCaption("Пример");
    SetBorderStyle(bsToolWindow);
    SetClientSize(184, 308);
    SetPosition(poDesigned, 598, 195);
    SetIcon(QIcon(LoadPngPicture(":/pictures/icon.png")));
    SetAccessibleDialog(true);

    Memo1 = new TMemo(this);
    Memo1->SetBounds(16, 48, 153, 193);
    Memo1->SetTabOrder(0);
    Memo1->SetText("Memo1\r\n");
    Memo1->setAccessibleName(QStringLiteral("exp(x)"));

    Label6 = new TLabel(this);
    Label6->SetBounds(74, 16, 36, 16);
    Label6->SetFont(TFont{"MS Sans Serif", 13, false, clWindowText});
    Label6->SetWordWrap(true);
    Label6->SetCaption("exp(x)");

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(16, 264, 153, 25);
    BitBtn1->SetTabOrder(1);
    BitBtn1->SetKind(bkClose);
    BitBtn1->SetCaption("Закрыть");
    BitBtn1->setAccessibleName(QString::fromUtf8("Закрыть"));

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TForm3::FormCreate(TObject*) {
    // Line 0 replaces the design text; each later line goes onto the empty line left before it.
    for (int i = 0; i < ExampleLineCount; ++i) Memo1->SetLine(i, ExampleLine(i + 1));
}
