/*
 * Builds the main window from its design table and answers its buttons. The constructor creates
 * and places the controls, then gives them fonts, texts, glyphs and names for assistive
 * technology, and connects the clicks last. A Go! click empties the three lists and passes the box
 * texts to RunGoLines, which hands back the lines of one interval at a time while TGoProgress
 * watches the run. The other buttons clear the lists, show the example or portrait window, or
 * close this one.
 */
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
#include "WindowDesigns.h"
#include "Unit3.h"
#include "Unit5.h"

// Null until main creates the form; OpenOwnSystemFromEveryWindow tests for that.
TForm1* Form1 = nullptr;

namespace {

constexpr TAnchors Fixed = akLeft | akTop;
constexpr TAnchors Stretched = akLeft | akTop | akRight;
constexpr TAnchors RightColumn = akTop | akRight;

const TFont HeadingFont{"MS Sans Serif", 13, false, clWindowText};
const TFont TitleFont{"System", 16, true, clInfoText};

// Returns the control it was given, so creating, placing and storing fit in one statement. A
// TabOrder of -1 leaves the tab order alone, as for the labels and bevels.
template <class C>
C* Place(C* Control, const ControlDesign& Design, TAnchors Anchors, int TabOrder = -1) {
    Control->SetBounds(Design.Left, Design.Top, Design.Width, Design.Height);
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
    // Taken after SetFont, so the rows are measured in the heading's own font.
    const QFontMetrics Metrics(Label->font());
    int Longest = 0;
    // For "y`(x)=y y(0)=1" the rows are "y`(x)=y" and "y(0)=1"; the one wider in pixels counts,
    // not the one with more characters.
    for (const QString& Row : Label->text().split(u' '))
        Longest = std::max(Longest, Metrics.horizontalAdvance(Row));
    const QRect Design = Label->DesignBounds();
    if (Longest > Design.width())
        Label->SetBounds(Design.left(), Design.top(), Longest, Design.height());
    return Label;
}

// A control's design and its design text, looked up when the window is compiled.
consteval const ControlDesign& Design(std::string_view Name) {
    return DesignOf(MainWindowDesign, Name);
}
consteval const char* Text(std::string_view Name) {
    return Design(Name).Text;
}

void Name(QWidget* Widget, const char* Text) {
    Widget->setAccessibleName(QString::fromUtf8(Text));
}

}  // namespace

TForm1::TForm1() {
    SetCaption(MainWindowDesign.Caption);
    // This design gives the outer size, while the example and portrait designs give the client
    // area.
    SetOuterSize(MainWindowDesign.OuterWidth, MainWindowDesign.OuterHeight);
    SetPosition(MainWindowDesign.Centred ? poScreenCenter : poDesigned, MainWindowDesign.Left,
                MainWindowDesign.Top);
    SetIcon(QIcon(LoadPngPicture(":/pictures/icon.png")));

    // The tab order runs from 0 to 9 in the order of creation, over buttons, lists and boxes only.
    BitBtn1 = Place(new TBitBtn(this), Design("BitBtn1"), RightColumn, 0);
    Memo1 = Place(new TMemo(this), Design("Memo1"), Fixed, 1);
    Memo2 = Place(new TMemo(this), Design("Memo2"), Fixed, 2);
    BitBtn2 = Place(new TBitBtn(this), Design("BitBtn2"), RightColumn, 3);
    Label1 = Place(new TLabel(this), Design("Label1"), Stretched);
    BitBtn3 = Place(new TBitBtn(this), Design("BitBtn3"), RightColumn, 4);
    Label2 = Place(new TLabel(this), Design("Label2"), Fixed);
    BitBtn4 = Place(new TBitBtn(this), Design("BitBtn4"), RightColumn, 5);
    BitBtn5 = Place(new TBitBtn(this), Design("BitBtn5"), RightColumn, 6);
    Bevel1 = Place(new TBevel(this), Design("Bevel1"), Stretched);
    Edit1 = Place(new TEdit(this), Design("Edit1"), RightColumn, 7);
    Edit2 = Place(new TEdit(this), Design("Edit2"), RightColumn, 8);
    Label4 = Place(new TLabel(this), Design("Label4"), RightColumn);
    Label5 = Place(new TLabel(this), Design("Label5"), RightColumn);
    Bevel4 = Place(new TBevel(this), Design("Bevel4"), RightColumn);
    Label6 = Place(new TLabel(this), Design("Label6"), Stretched);
    Memo3 = Place(new TMemo(this), Design("Memo3"), Fixed, 9);
    Label3 = Place(new TLabel(this), Design("Label3"), Fixed);

    // The frames lie under the texts they surround.
    Bevel1->lower();
    Bevel4->lower();

    Label1->SetFont(TitleFont);
    Label1->SetWordWrap(true);
    Label1->SetCaption(Text("Label1"));
    Heading(Label2, Text("Label2"));
    Heading(Label6, Text("Label6"));
    Heading(Label3, Text("Label3"));
    Label4->SetCaption(Text("Label4"));
    Label5->SetCaption(Text("Label5"));
    Edit1->SetText(Text("Edit1"));
    Edit2->SetText(Text("Edit2"));

    BitBtn1->SetCaption(Text("BitBtn1"));
    BitBtn1->SetGlyph(LoadPngPicture(":/pictures/go.png"), 18);
    BitBtn1->SetDefault(true);
    SetDefaultButton(BitBtn1);
    BitBtn2->SetCaption(Text("BitBtn2"));
    BitBtn2->SetGlyph(LoadPngPicture(":/pictures/portrait.png"), 18);
    BitBtn4->SetCaption(Text("BitBtn4"));
    BitBtn4->SetKind(bkHelp);
    BitBtn5->SetCaption(Text("BitBtn5"));
    BitBtn5->SetKind(bkAbort);
    BitBtn3->SetCaption(Text("BitBtn3"));
    BitBtn3->SetKind(bkIgnore);

    Name(BitBtn1, Text("BitBtn1"));
    Name(BitBtn2, Text("BitBtn2"));
    Name(BitBtn4, Text("BitBtn4"));
    Name(BitBtn5, Text("BitBtn5"));
    Name(BitBtn3, Text("BitBtn3"));
    // Boxes and lists have no caption, so each is named by the text of its label or heading. The
    // numbers do not match: Label6 heads Memo2 and Label3 heads Memo3.
    Name(Edit1, Text("Label4"));
    Name(Edit2, Text("Label5"));
    Name(Memo1, Text("Label2"));
    Name(Memo2, Text("Label6"));
    Name(Memo3, Text("Label3"));

    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    BitBtn2->OnClick = [this](TObject* Sender) { BitBtn2Click(Sender); };
    BitBtn3->OnClick = [this](TObject* Sender) { BitBtn3Click(Sender); };
    BitBtn4->OnClick = [this](TObject* Sender) { BitBtn4Click(Sender); };
    BitBtn5->OnClick = [this](TObject* Sender) { BitBtn5Click(Sender); };
    // F1 in any of the program's windows.
    if (Application) Application->OnHelp = ShowHelp;
}

// The lists are emptied before the run, so a run that ends early leaves no lines of the previous
// one below its own. Progress is a local object, so its window goes with it on every way out, an
// exception included.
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
                   // Comes after the three lines are written, so the progress window counts only
                   // intervals already in the lists.
                   Progress.IntervalDone(N);
               });
}

void TForm1::BitBtn3Click(TObject*) {
    Close();
}

// Only the results go; the accuracy and step boxes keep their texts.
void TForm1::BitBtn5Click(TObject*) {
    Memo1->Clear();
    Memo2->Clear();
    Memo3->Clear();
}

// main creates Form3 and Form5 before the message loop runs, so both pointers are set by the time
// a click arrives.
void TForm1::BitBtn4Click(TObject*) {
    Form3->ShowModal();
}

// Not modal, unlike the example window, so the main window stays usable beside the portrait.
void TForm1::BitBtn2Click(TObject*) {
    Form5->Show();
}
