#include "Unit1.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <string>

#include "Application.h"
#include "GoLines.h"
#include "GoProgress.h"
#include "Help.h"
#include "Pictures.h"
#include "ShownTexts.h"
#include "Unit3.h"
#include "Unit5.h"

TForm1* Form1 = nullptr;

namespace {

constexpr TAnchors Fixed = akLeft | akTop;
constexpr TAnchors Stretched = akLeft | akTop | akRight;
constexpr TAnchors RightColumn = akTop | akRight;

const TFont HeadingFont{"MS Sans Serif", 13, false, clWindowText};
const TFont TitleFont{"System", 16, true, clInfoText};

template <class C>
C* Place(C* Control, int Left, int Top, int Width, int Height, TAnchors Anchors,
         int TabOrder = -1) {
    Control->SetBounds(Left, Top, Width, Height);
    Control->SetAnchors(Anchors);
    if (TabOrder >= 0) Control->SetTabOrder(TabOrder);
    return Control;
}

// A heading shows on two rows, the part before its blank above the part after it. At the
// design height the stand-in face is wider than the design face, so the label grows to the
// right to hold its longer row; its left edge stays.
TLabel* Heading(TLabel* Label, const char* Text) {
    Label->SetFont(HeadingFont);
    Label->SetWordWrap(true);
    Label->SetCaption(Text);
    const QFontMetrics Metrics(Label->font());
    int Longest = 0;
    for (const QString& Row : Label->text().split(u' '))
        Longest = std::max(Longest, Metrics.horizontalAdvance(Row));
    const QRect Design = Label->DesignBounds();
    if (Longest > Design.width())
        Label->SetBounds(Design.left(), Design.top(), Longest, Design.height());
    return Label;
}

void Name(QWidget* Widget, const char* Text) {
    Widget->setAccessibleName(QString::fromUtf8(Text));
}

}  // namespace

TForm1::TForm1() {
    SetCaption("Метод Рунге-Кутты для системы дифф. уравнений");
    SetOuterSize(621, 373);
    SetPosition(poScreenCenter);
    SetIcon(QIcon(LoadPngPicture(":/pictures/icon.png")));

    BitBtn1 = Place(new TBitBtn(this), 514, 8, 89, 33, RightColumn, 0);
    Memo1 = Place(new TMemo(this), 8, 136, 161, 193, Fixed, 1);
    Memo2 = Place(new TMemo(this), 176, 136, 161, 193, Fixed, 2);
    BitBtn2 = Place(new TBitBtn(this), 514, 48, 89, 33, RightColumn, 3);
    Label1 = Place(new TLabel(this), 144, 16, 240, 64, Stretched);
    BitBtn3 = Place(new TBitBtn(this), 514, 296, 89, 33, RightColumn, 4);
    Label2 = Place(new TLabel(this), 72, 96, 39, 32, Fixed);
    BitBtn4 = Place(new TBitBtn(this), 514, 88, 89, 33, RightColumn, 5);
    BitBtn5 = Place(new TBitBtn(this), 514, 128, 89, 33, RightColumn, 6);
    Bevel1 = Place(new TBevel(this), 16, 8, 473, 81, Stretched);
    Edit1 = Place(new TEdit(this), 513, 192, 89, 21, RightColumn, 7);
    Edit2 = Place(new TEdit(this), 513, 240, 89, 21, RightColumn, 8);
    Label4 = Place(new TLabel(this), 513, 176, 50, 13, RightColumn);
    Label5 = Place(new TLabel(this), 513, 224, 49, 13, RightColumn);
    Bevel4 = Place(new TBevel(this), 505, 168, 105, 113, RightColumn);
    Label6 = Place(new TLabel(this), 232, 96, 37, 32, Stretched);
    Memo3 = Place(new TMemo(this), 344, 136, 155, 193, Fixed, 9);
    Label3 = Place(new TLabel(this), 392, 96, 43, 32, Fixed);

    // The frames lie under the texts they surround.
    Bevel1->lower();
    Bevel4->lower();

    // The captions and headings are kept letter for letter as the program has always shown
    // them: "Помошь", "Решние", and the "y`(x)=y y(0)=1" headings, which are not the equations
    // solved.
    Label1->SetFont(TitleFont);
    Label1->SetWordWrap(true);
    Label1->SetCaption(
        "Решние задачи Коши для системы дифференциальных уравнений первого порядка методом "
        "Рунге-Кутты 3-го порядка");
    Heading(Label2, "y`(x)=y y(0)=1");
    Heading(Label6, "z`(x)=z z(0)=1");
    Heading(Label3, "w`(x)=w w(0)=1");
    Label4->SetCaption("Точность:");
    Label5->SetCaption("Мин. шаг:");
    Edit1->SetText(DefaultEpsText);
    Edit2->SetText(DefaultHMinText);

    BitBtn1->SetCaption("Go!");
    BitBtn1->SetGlyph(LoadPngPicture(":/pictures/go.png"), 18);
    BitBtn1->SetDefault(true);
    SetDefaultButton(BitBtn1);
    BitBtn2->SetCaption("Портрет");
    BitBtn2->SetGlyph(LoadPngPicture(":/pictures/portrait.png"), 18);
    BitBtn4->SetCaption("Помошь");
    BitBtn4->SetKind(bkHelp);
    BitBtn5->SetCaption("Очистить");
    BitBtn5->SetKind(bkAbort);
    BitBtn3->SetCaption("Выход");
    BitBtn3->SetKind(bkIgnore);

    Name(BitBtn1, "Go!");
    Name(BitBtn2, "Портрет");
    Name(BitBtn4, "Помошь");
    Name(BitBtn5, "Очистить");
    Name(BitBtn3, "Выход");
    Name(Edit1, "Точность:");
    Name(Edit2, "Мин. шаг:");
    Name(Memo1, "y`(x)=y y(0)=1");
    Name(Memo2, "z`(x)=z z(0)=1");
    Name(Memo3, "w`(x)=w w(0)=1");

    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    BitBtn2->OnClick = [this](TObject* Sender) { BitBtn2Click(Sender); };
    BitBtn3->OnClick = [this](TObject* Sender) { BitBtn3Click(Sender); };
    BitBtn4->OnClick = [this](TObject* Sender) { BitBtn4Click(Sender); };
    BitBtn5->OnClick = [this](TObject* Sender) { BitBtn5Click(Sender); };
    // F1 in any of the program's windows.
    if (Application) Application->OnHelp = ShowHelp;
}

void TForm1::BitBtn1Click(TObject*) {
    Memo1->Clear();
    Memo2->Clear();
    Memo3->Clear();
    // A long run shows its progress and can be cancelled; the lines written so far stay.
    TGoProgress Progress(this);
    RunGoLines(Edit1->Text(), Edit2->Text(), Progress.Watch(),
               [&](int N, const IntervalLines& Lines, const SystemState&) {
                   Memo1->SetLine(N - 1, Lines.Y);
                   Memo2->SetLine(N - 1, Lines.Z);
                   Memo3->SetLine(N - 1, Lines.W);
                   Progress.IntervalDone(N);
               });
}

void TForm1::BitBtn3Click(TObject*) {
    Close();
}

void TForm1::BitBtn5Click(TObject*) {
    Memo1->Clear();
    Memo2->Clear();
    Memo3->Clear();
}

void TForm1::BitBtn4Click(TObject*) {
    Form3->ShowModal();
}

void TForm1::BitBtn2Click(TObject*) {
    Form5->Show();
}
