#pragma once
// The example window: exp(1) ... exp(10) in the line form of the main window's lists.
#include "Controls.h"
#include "Form.h"

class TForm3 : public TForm {
public:
    TForm3();

    TMemo* Memo1;
    TLabel* Label6;
    TBitBtn* BitBtn1;

    void FormCreate(TObject* Sender);
};

extern TForm3* Form3;
