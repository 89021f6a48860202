#pragma once
// What the widget tests share: the error boxes the program would have shown, a way to act on a
// modal window without ever hanging, and small readers of the forms.
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class TMemo;

struct ShownErrorBox {
    std::string Caption;
    std::string Text;
};

// Every error box since the last ClearErrorBoxes (main installs the recording hook).
std::vector<ShownErrorBox>& ErrorBoxes();
void ClearErrorBoxes();
void RecordErrorBoxes();

// Creates the program's three windows in the program's order, the example list under a comma.
void CreateProgramForms();

// Which windows were visible once start-up had created them (before the message loop).
struct StartUpVisibility {
    bool MainVisible = false;
    bool ExampleVisible = false;
    bool PortraitVisible = false;
};
StartUpVisibility& AfterStartUp();

// Hides every top-level window, so each test starts from hidden windows.
void HideAllWindows();

// Lets pending events (posted clicks, repaints, deferred deletions) run.
void Pump();

// Runs Action on the active modal widget as soon as one appears. After TimeoutMs without one it
// gives up and records a failure; a modal widget still open then is hidden, so a test that
// called ShowModal gets control back.
void WhenModal(std::function<void(QWidget* Modal)> Action, int TimeoutMs = 5000);

// The lines of a list, line 0 first (an empty list gives one empty line).
std::vector<std::string> LinesOf(const TMemo* Memo);

// Parameterised cases show their name in test output instead of their bytes.
#define PRINTED_BY_NAME(Type)                                            \
    [[maybe_unused]] void PrintTo(const Type& Case, std::ostream* Out) { \
        *Out << Case.Name;                                               \
    }
