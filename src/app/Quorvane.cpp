// Quorvane: the Cauchy problem for a system of three ODEs, solved with third-order Kutta
// formulas under step doubling, shown as lists and as a phase portrait.
#include <QGuiApplication>
#include <QTimer>
#include <memory>
#include "Application.h"
#include "ArgumentText.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "FloatingPointFaults.h"
#include "FontSetUp.h"
#include "OwnSystemOpen.h"
#include "ProgramMessages.h"
#include "RuntimeDirectory.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

int main(int argc, char** argv) {
    InitFloatingPoint();
    PrefixToolkitMessages();
    // The toolkit warns on every start without a session's runtime folder (root, SSH).
    ProvideRuntimeDirectory();
    // The options that print or write a result run before anything could open a display.
    const CommandLine Early = ParseCommandLine(ArgumentList(argc, argv), true);
    if (Early.Mode != CommandLine::Windows) return RunCommandLine(Early);
    if (const int Status = CheckDisplayForTheWindows(argc, argv)) return Status;

    TFontSetUp Fonts;
    auto StartWatch = std::make_unique<ToolkitStartWatch>();
    TApplication App(argc, argv);
    StartWatch.reset();
    // The toolkit has taken its own options out by now; anything left over is a mistake.
    const CommandLine Line = ParseCommandLine(ArgumentList(argc, argv));
    if (Line.Mode != CommandLine::Windows) return RunCommandLine(Line);
    // The desktop entry's name: docks show the program's name and icon for its windows.
    QGuiApplication::setDesktopFileName("org.quorvane.Quorvane");
    Application->Initialize();
    Application->SetTitle("Quorvane");
    Fonts.Wait();
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(Form5);
    OpenOwnSystemFromEveryWindow();
    if (Line.OwnSystemWindow) {
        // In front of the main form, which the message loop shows first.
        // The name's bytes as they came, those that are not UTF-8 carried as the window takes them.
        const QString File = ArgumentToText(Line.OwnSystemFile);
        QTimer::singleShot(0, [File] { ShowOwnSystemWindow(File); });
    }
    return Application->Run();
}
