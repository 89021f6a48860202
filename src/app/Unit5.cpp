#include "Unit5.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "PlotCoordinate.h"

TForm5* Form5 = nullptr;

namespace {
constexpr TColor Red = RGBColor(255, 0, 0);
constexpr TColor Blue = RGBColor(0, 0, 255);
constexpr TColor Green = RGBColor(0, 128, 0);
}  // namespace

TForm5::TForm5() {
    SetCaption("Фазовый портрет системы");
    SetBorderStyle(bsToolWindow);
    SetClientSize(630, 423);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    SetFormFont(TFont{});
    SetDesignVisible(true);
    SetIcon(QIcon(QPixmap(":/pictures/icon.png")));
    // The picture has no text of its own to read out.
    setAccessibleDescription(QString::fromUtf8(
        "Фазовый портрет системы: траектория из начального состояния в трёх проекциях — y-z "
        "(красная), w-y (синяя) и w-z (зелёная). Щелчок в окне рисует портрет, двойной щелчок "
        "закрывает окно."));

    OnClick = [this](TObject* Sender) { FormClick(Sender); };
    OnDblClick = [this](TObject* Sender) { FormDblClick(Sender); };
}

void TForm5::FormClick(TObject*) {
    // No pixel is set for the starting point before the integration: with these values the
    // first passes are rejected and leave the state where it started, so the observer already
    // shows the starting point, in each projection at its own place.
    SystemState State = InitialState;
    SolveInterval(0, 500, State, 0.001L, 0.001L,
                  [this](Extended X, const SystemState& S) { PlotProjections(X, S); });
}

void TForm5::PlotProjections(Extended, const SystemState& State) {
    TCanvas& C = Canvas();
    {
        const int Y = PlotCoordinate(300, State.Z, 210);
        const int X = PlotCoordinate(300, State.Y, 210);
        C.SetPixel(X, Y, Red);
    }
    {
        const int Y = PlotCoordinate(150, State.Y, 110);
        const int X = PlotCoordinate(200, State.W, 430);
        C.SetPixel(X, Y, Blue);
    }
    {
        const int Y = PlotCoordinate(150, State.Z, 320);
        const int X = PlotCoordinate(200, State.W, 430);
        C.SetPixel(X, Y, Green);
    }
}

void TForm5::FormDblClick(TObject*) {
    Close();
}
