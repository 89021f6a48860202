/*
 * Guards tests against loops that never end, and captures error boxes by replacing the hook of the
 * global Application. The watchdog's timer needs a running event loop to fire, so code that blocks
 * outside one is not caught.
 */
#include "FormsTesting.h"

#include <QTest>
#include <QWidget>

Watchdog::Watchdog(int Milliseconds) {
    Timer_.setSingleShot(true);
    QObject::connect(&Timer_, &QTimer::timeout, [this] {
        Fired_ = true;
        ADD_FAILURE() << "watchdog: a loop did not end in time";
        for (QWidget* Window : QApplication::topLevelWidgets()) Window->hide();
        // Ends every running loop, the application's own included, whatever state it is in.
        QCoreApplication::exit(1);
    });
    Timer_.start(Milliseconds);
}

Watchdog::~Watchdog() {
    Timer_.stop();
}

ErrorRecorder::ErrorRecorder() {
    Application->ErrorBoxHook = [this](const std::string& Caption, const std::string& Text) {
        Boxes.push_back({Caption, Text});
    };
}

ErrorRecorder::~ErrorRecorder() {
    // The old hook held this object, so it must go; after a recorder's life a further box fails
    // the test.
    Application->ErrorBoxHook = [](const std::string&, const std::string& Text) {
        ADD_FAILURE() << "unexpected error box: " << Text;
    };
}

void Soon(std::function<void()> Fn, int Milliseconds) {
    QTimer::singleShot(Milliseconds, qApp, std::move(Fn));
}

bool WaitActive(QWidget* Widget) {
    return QTest::qWaitForWindowActive(Widget, 2000);
}
