// The yardstick for start-up: the least a program on the same toolkit does to show a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QWidget Window;
    Window.resize(630, 423);
    Window.show();
    return App.exec();
}
