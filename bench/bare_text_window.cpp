// SPDX-License-Identifier: MIT
// The least a Qt Widgets window whose captions are sized to their font does to start: an
// application and one window that is a label with one line of text in the application's
// default font, sized to that text before it is shown. Unlike the empty window it loads a font
// and shapes a line before its window is mapped, which every window that sizes a caption to
// its text must do; like the program windows, it reads the font configuration on a thread of
// its own meanwhile. The start-up benchmark sets the program windows against both.

#include <QApplication>
#include <QLabel>

#include "ui/controls/font_setup_ahead.h"

int main(int argc, char* argv[]) {
    FontSetupAhead fonts;
    QApplication application(argc, argv);
    fonts.Wait();
    QLabel window(QStringLiteral("A bare window with one line of text"));
    window.setWindowTitle(QStringLiteral("Bare text window"));
    window.resize(window.sizeHint().expandedTo(QSize(400, 300)));
    window.show();
    return QApplication::exec();
}
