// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/controls/font_setup_ahead.h"
#include "ui/controls/grassicon.h"
#include "ui/main/frmmain.h"

int main(int argc, char* argv[]) {
    FontSetupAhead fonts;
    QApplication application(argc, argv);
    fonts.Wait();
    QApplication::setWindowIcon(GrassIcon());
    // Lets the desktop match the window with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(GRASS_APP_ID));
    frmMain window;
    window.show();
    return QApplication::exec();
}
