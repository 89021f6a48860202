#include "Unit5.h"

#include "PortraitDrawing.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() {
    SetCaption("Фазовый портрет системы");
    SetBorderStyle(bsToolWindow);
    SetClientSize(630, 423);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    SetFormFont(TFont{});
    SetDesignVisible(true);

    OnClick = [this](TObject* Sender) { FormClick(Sender); };
    OnDblClick = [this](TObject* Sender) { FormDblClick(Sender); };
}

void TForm5::FormClick(TObject*) {
    TCanvas& C = Canvas();
    DrawPortrait([&C](int X, int Y, TColor Colour) { C.SetPixel(X, Y, Colour); });
}

void TForm5::PlotProjections(Extended, const SystemState& State) {
    TCanvas& C = Canvas();
    PlotPortraitState(State, [&C](int X, int Y, TColor Colour) { C.SetPixel(X, Y, Colour); });
}

void TForm5::FormDblClick(TObject*) {
    Close();
}
