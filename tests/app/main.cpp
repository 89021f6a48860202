// One application and the program's three windows, created as the program creates them, for
// every widget test.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include "AppTesting.h"
#include "Application.h"
#include "FloatingPointFaults.h"
#include "FontSetUp.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"

namespace {

// The offscreen platform has no stacking order and says so on every raise; nothing else is
// dropped.
QtMessageHandler PassOn = nullptr;
void QuietAboutRaise(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Text.contains(QLatin1String("does not support raise()"))) return;
    if (PassOn) PassOn(Type, Context, Text);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    PassOn = qInstallMessageHandler(QuietAboutRaise);

    InitFloatingPoint();
    // The fonts are set up as the program sets them up, so the layouts pinned here are its own.
    TFontSetUp Fonts;
    TApplication App(argc, argv);
    Application->Initialize();
    Application->SetTitle("Quorvane");
    Fonts.Wait();
    // No box may ever wait for a click in a test.
    RecordErrorBoxes();
    CreateProgramForms();
    AfterStartUp() = {Form1->isVisible(), Form3->isVisible(), Form5->isVisible()};
    HideAllWindows();
    return RUN_ALL_TESTS();
}
