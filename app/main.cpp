// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/controls/grassicon.h"
#include "ui/main/frmmain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(GrassIcon());
    // Lets the desktop match the window with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(GRASS_APP_ID));
    frmMain window;
    window.show();
    return QApplication::exec();
}
