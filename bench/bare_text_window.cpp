// SPDX-License-Identifier: MIT
// The least a Qt Widgets window with text does to start: an application and one window that is
// a label with one line of text in the application's default font, shown. Unlike the empty
// window it loads a font and shapes a line, which every window with a caption must do; the
// start-up benchmark sets the program windows against both.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("A bare window with one line of text"));
    window.setWindowTitle(QStringLiteral("Bare text window"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
