// The yardstick for start-up: the least a program on the same toolkit does to show a window.
// With --label the window shows one line of text as well, which is what the toolkit's fonts
// cost on their own.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QWidget Window;
    Window.resize(630, 423);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QString::fromUtf8("Фазовый портрет"), &Window))->move(16, 16);
    Window.show();
    return App.exec();
}
