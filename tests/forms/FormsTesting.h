#pragma once
// Helpers shared by the form-layer tests: a watchdog that ends any modal loop that a faulty
// implementation would leave running, and a recorder for the error display.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>
#include "Application.h"

// After Milliseconds, fails the test, hides every window and ends every running event loop.
class Watchdog {
public:
    explicit Watchdog(int Milliseconds = 5000);
    ~Watchdog();
    bool Fired() const { return Fired_; }

private:
    QTimer Timer_;
    bool Fired_ = false;
};

struct ErrorBox {
    std::string Caption;
    std::string Text;
};

// Records what the error display would show while it lives.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    std::vector<ErrorBox> Boxes;
};

// Runs Fn from the event loop as soon as it is entered (for code that runs inside a modal loop).
void Soon(std::function<void()> Fn, int Milliseconds = 0);

// Waits until Widget is the active window; false if it never becomes active.
bool WaitActive(QWidget* Widget);
