// SPDX-License-Identifier: MIT
// The least a Qt Widgets window does to start: an application and one empty window shown. The
// start-up benchmark sets the program windows against it.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
