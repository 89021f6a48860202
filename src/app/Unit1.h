#pragma once
// The main window: the accuracy and minimum-step boxes, five buttons and the three result
// lists of y, z and w at x = 1 ... 101. The members keep their design names (Edit1, BitBtn4,
// ...); each comment says which control it is.
#include "Bevel.h"
#include "BitBtn.h"
#include "Edit.h"
#include "Label.h"
#include "Memo.h"
#include "Form.h"

class TForm1 : public TForm {
public:
    TForm1();  // the controls at their design places, with their design texts

    TBitBtn* BitBtn1;  // "Go!": fills the three lists
    TMemo* Memo1;      // the list of y, under "y`(x)=y y(0)=1"
    TMemo* Memo2;      // the list of z, under "z`(x)=z z(0)=1"
    TBitBtn* BitBtn2;  // "Портрет": shows the phase portrait window
    TLabel* Label1;    // the title "Решние задачи Коши ..." in the frame at the top
    TBitBtn* BitBtn3;  // "Выход": closes the window and ends the program
    TLabel* Label2;    // heading of the y list "y`(x)=y y(0)=1"
    TBitBtn* BitBtn4;  // "Помошь": shows the example window modally
    TBitBtn* BitBtn5;  // "Очистить": empties the three lists
    TBevel* Bevel1;    // frame around the title
    TEdit* Edit1;      // accuracy box "Точность:", design text "0,000001"
    TEdit* Edit2;      // minimum-step box "Мин. шаг:", design text "0,001"
    TLabel* Label4;    // "Точность:", above the accuracy box
    TLabel* Label5;    // "Мин. шаг:", above the minimum-step box
    TBevel* Bevel4;    // frame around the two boxes and their labels
    TLabel* Label6;    // heading of the z list "z`(x)=z z(0)=1"
    TMemo* Memo3;      // the list of w, under "w`(x)=w w(0)=1"
    TLabel* Label3;    // heading of the w list "w`(x)=w w(0)=1"

    void BitBtn1Click(TObject* Sender);  // "Go!": the 101 intervals into the lists
    void BitBtn3Click(TObject* Sender);  // "Выход"
    void BitBtn5Click(TObject* Sender);  // "Очистить"
    void BitBtn4Click(TObject* Sender);  // "Помошь"
    void BitBtn2Click(TObject* Sender);  // "Портрет"
};

extern TForm1* Form1;
