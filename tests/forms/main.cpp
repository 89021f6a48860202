// One application object for the whole process; every test starts with no window shown and
// with an error display that fails the test unless the test expects errors.
#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include "Application.h"

namespace {

// The off-screen platform cannot raise windows and says so on every Show; that is no fault.
QtMessageHandler DefaultHandler = nullptr;
void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.contains(QLatin1String("does not support raise()"))) return;
    DefaultHandler(Type, Context, Message);
}

class WindowCleanup : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { FailOnErrorBox(); }
    void OnTestEnd(const testing::TestInfo&) override {
        FailOnErrorBox();
        Application->DestroyForms();
        for (QWidget* Window : QApplication::topLevelWidgets()) {
            Window->hide();
            Window->setWindowModality(Qt::NonModal);
        }
        QApplication::processEvents();
    }
    static void FailOnErrorBox() {
        Application->ErrorBoxHook = [](const std::string&, const std::string& Text) {
            ADD_FAILURE() << "unexpected error box: " << Text;
        };
    }
};

}  // namespace

int main(int argc, char** argv) {
    // No display is needed; a caller may still choose another platform explicitly.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    DefaultHandler = qInstallMessageHandler(QuietHandler);
    testing::InitGoogleTest(&argc, argv);
    TApplication App(argc, argv);
    App.SetTitle("Quorvane test");
    testing::UnitTest::GetInstance()->listeners().Append(new WindowCleanup);
    return RUN_ALL_TESTS();
}
