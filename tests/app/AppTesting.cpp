/*
 * Lets the widget tests drive the program's windows without a person at the screen. The hook set
 * by RecordErrorBoxes puts error boxes into one shared list, which tests clear and read. WhenModal
 * polls with a timer, so it is called before the blocking modal show, whose event loop then fires
 * that timer.
 */
#include "AppTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "Application.h"
#include "Memo.h"
#include "DecimalSeparator.h"
#include "OwnSystemOpen.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

std::vector<ShownErrorBox>& ErrorBoxes() {
    static std::vector<ShownErrorBox> Boxes;
    return Boxes;
}

void ClearErrorBoxes() {
    ErrorBoxes().clear();
}

void RecordErrorBoxes() {
    Application->ErrorBoxHook = [](const std::string& Caption, const std::string& Text) {
        ErrorBoxes().push_back({Caption, Text});
    };
}

void CreateProgramForms() {
    // The comma is set first because the example window writes its numbers during creation.
    SetDecimalSeparator(',');
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(Form5);
    OpenOwnSystemFromEveryWindow();
}

StartUpVisibility& AfterStartUp() {
    static StartUpVisibility Seen;
    return Seen;
}

void HideAllWindows() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W->isVisible()) W->hide();
    Pump();
}

void Pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void WhenModal(std::function<void(QWidget* Modal)> Action, int TimeoutMs) {
    auto* Poll = new QTimer();
    auto* Clock = new QElapsedTimer();
    Clock->start();
    QObject::connect(Poll, &QTimer::timeout, [Poll, Clock, Action, TimeoutMs]() {
        QWidget* Modal = QApplication::activeModalWidget();
        if (Modal && Modal->isVisible()) {
            // Stopped before Action runs: Action may pump events, and the timer would then fire
            // again inside it.
            Poll->stop();
            Action(Modal);
        } else if (Clock->elapsed() > TimeoutMs) {
            Poll->stop();
            ADD_FAILURE() << "no modal window appeared within " << TimeoutMs << " ms";
            if (Modal) Modal->hide();
        } else {
            return;
        }
        delete Clock;
        // The timer's own signal is still being handled here, so its deletion is left to the event
        // loop.
        Poll->deleteLater();
    });
    Poll->start(10);
}

std::vector<std::string> LinesOf(const TMemo* Memo) {
    std::vector<std::string> Lines;
    for (int i = 0; i < Memo->LineCount(); ++i) Lines.push_back(Memo->Line(i));
    return Lines;
}
