#include "Help.h"

#include <QPointer>

#include "Application.h"
#include "DecimalSeparator.h"
#include "Form.h"
#include "HelpText.h"
#include "HelpWindow.h"

void ShowHelp() {
    static QPointer<THelpWindow> Window;
    if (!Window) {
        TForm* Main = Application ? Application->MainForm() : nullptr;
        if (!Main) return;
        // Goes with the main form when the program ends.
        Window = new THelpWindow(Main, HelpCaption);
    }
    Window->SetPage(HelpPage(DecimalSeparator()));
    Window->ShowInFront();
}
