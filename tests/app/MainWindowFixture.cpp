/*
 * Shared actions of the main-window tests: a click followed by a pump, so its effects have run,
 * and the three lists filled or checked together.
 */
#include "MainWindowFixture.h"

#include <QTest>

void MainWindow::Click(QWidget* Button) {
    QTest::mouseClick(Button, Qt::LeftButton);
    Pump();
}

void MainWindow::FillListsWithStaleText() {
    Form1->Memo1->SetText("stale y\r\n");
    Form1->Memo2->SetText("stale z\r\n");
    Form1->Memo3->SetText("stale w\r\n");
}

bool MainWindow::ListsEmpty() {
    return Form1->Memo1->Text().empty() && Form1->Memo2->Text().empty() &&
           Form1->Memo3->Text().empty();
}
