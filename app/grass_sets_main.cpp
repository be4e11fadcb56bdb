// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/controls/font_setup_ahead.h"
#include "ui/controls/grassicon.h"
#include "ui/sets/deferred_icon_style.h"
#include "ui/sets/sets_window.h"

int main(int argc, char* argv[]) {
    FontSetupAhead fonts;
    QApplication application(argc, argv);
    fonts.Wait();
    // The settings' place: ~/.config/draw-grass/grass-sets.conf, or the registry on Windows.
    // The name is also the class of the window on X11, the desktop entry's StartupWMClass.
    QApplication::setOrganizationName(QStringLiteral("draw-grass"));
    QApplication::setApplicationName(QStringLiteral("grass-sets"));
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    QApplication::setWindowIcon(GrassIcon());
    // Lets the desktop match the window with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(GRASS_SETS_APP_ID));
    SetsWindow window;
    window.show();
    return QApplication::exec();
}
