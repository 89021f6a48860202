#pragma once
// The main window shown with its design texts, empty lists and no error box yet.
#include <gtest/gtest.h>

#include <string>

#include "AppTesting.h"
#include "DecimalSeparator.h"
#include "Unit1.h"

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        Form1->Edit1->SetText("0,000001");
        Form1->Edit2->SetText("0,001");
        Form1->Memo1->Clear();
        Form1->Memo2->Clear();
        Form1->Memo3->Clear();
        Form1->Show();
        Pump();
        ClearErrorBoxes();
    }
    void TearDown() override {
        HideAllWindows();
        SetDecimalSeparator(',');
    }

    static void Go() { Click(Form1->BitBtn1); }
    static void Click(QWidget* Button);

    // Puts text into the three lists so that a run that fails to clear them shows.
    static void FillListsWithStaleText();
    static bool ListsEmpty();
};
