#pragma once
// The main window: the accuracy and minimum-step boxes, five buttons and the three result
// lists of y, z and w at x = 1 ... 101.
#include "Controls.h"
#include "Form.h"

class TForm1 : public TForm {
public:
    TForm1();

    TBitBtn* BitBtn1;
    TMemo* Memo1;
    TMemo* Memo2;
    TBitBtn* BitBtn2;
    TLabel* Label1;
    TBitBtn* BitBtn3;
    TLabel* Label2;
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn5;
    TBevel* Bevel1;
    TEdit* Edit1;
    TEdit* Edit2;
    TLabel* Label4;
    TLabel* Label5;
    TBevel* Bevel4;
    TLabel* Label6;
    TMemo* Memo3;
    TLabel* Label3;

    void BitBtn1Click(TObject* Sender);  // Go!
    void BitBtn3Click(TObject* Sender);  // Exit
    void BitBtn5Click(TObject* Sender);  // Clear
    void BitBtn4Click(TObject* Sender);  // Help
    void BitBtn2Click(TObject* Sender);  // Portrait
};

extern TForm1* Form1;
