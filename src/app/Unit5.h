#pragma once
// The phase portrait window: a click draws the trajectory from the starting state over
// x = 0 ... 500 as three plane projections, one pixel each after every pass of the integrator;
// a double click closes the window.
#include "Form.h"

class TForm5 : public TForm {
public:
    TForm5();  // the window: 630 x 423 client area, no controls, shown at start-up

    void FormClick(TObject* Sender);     // a click: draws the portrait
    void FormDblClick(TObject* Sender);  // a double click: closes (hides) the window
};

extern TForm5* Form5;
