#pragma once
// The example window: exp(1) ... exp(10) in the line form of the main window's lists.
#include "BitBtn.h"
#include "Label.h"
#include "Memo.h"
#include "Form.h"

class TForm3 : public TForm {
public:
    TForm3();  // the controls at their design places, the list with its design text

    TMemo* Memo1;      // the list of exp(1) ... exp(10); design text "Memo1"
    TLabel* Label6;    // heading "exp(x)" above the list
    TBitBtn* BitBtn1;  // "Закрыть": closes the window, ending its modal showing

    void FormCreate(TObject* Sender);  // creation: fills the list, in place of its design text
};

extern TForm3* Form3;
