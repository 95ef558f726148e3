// The yardstick of the start-up figure: the least Qt Widgets program with a window, shown and
// ended as soon as it is idle, exactly as the program's own start-up probe (StartupWindow.cpp)
// does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QLabel label(QStringLiteral("Hello"));
    window.setCentralWidget(&label);
    window.show();
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
