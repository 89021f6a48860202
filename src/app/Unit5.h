#pragma once
// The phase portrait window: a click draws the trajectory from the starting state over
// x = 0 ... 500 as three plane projections, one pixel each after every pass of the integrator;
// a double click closes the window.
#include "Form.h"

class TForm5 : public TForm {
public:
    TForm5();

    void FormClick(TObject* Sender);
    void FormDblClick(TObject* Sender);
};

extern TForm5* Form5;
