/*
 * Builds the phase portrait window, which has no controls: a click draws on its canvas and a
 * double click closes it. The whole integration runs inside the click handler, which sets the
 * pixels as the passes go by and returns when the drawing is done.
 */
#include "Unit5.h"

#include <QIcon>
#include <QString>

#include "Pictures.h"
#include "PortraitDrawing.h"
#include "ShownTexts.h"
#include "WindowDesigns.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() {
    SetCaption(PortraitWindowDesign.Caption);
    SetBorderStyle(bsToolWindow);
    SetClientSize(PortraitWindowDesign.ClientWidth, PortraitWindowDesign.ClientHeight);
    SetPosition(PortraitWindowDesign.Centred ? poScreenCenter : poDesigned,
                PortraitWindowDesign.Left, PortraitWindowDesign.Top);
    SetDesignVisible(true);
    SetIcon(QIcon(LoadPngPicture(":/pictures/icon.png")));
    SetHint(PortraitHint);
    // The picture has no text of its own to read out.
    setAccessibleDescription(QString::fromUtf8(
        "Фазовый портрет системы: траектория из начального состояния в трёх проекциях — y-z "
        "(красная), w-y (синяя) и w-z (зелёная). Щелчок в окне рисует портрет, двойной щелчок "
        "закрывает окно."));

    OnClick = [this](TObject* Sender) { FormClick(Sender); };
    OnDblClick = [this](TObject* Sender) { FormDblClick(Sender); };
}

void TForm5::FormClick(TObject*) {
    // Fetched once, because the lambda below runs three times for each state the integrator
    // reports.
    TCanvas& C = Canvas();
    DrawPortrait([&C](int X, int Y, PortraitColour Colour) { C.SetPixel(X, Y, Colour); });
}

void TForm5::FormDblClick(TObject*) {
    Close();
}
