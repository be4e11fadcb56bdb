// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/controls/font_setup_ahead.h"
#include "ui/sets/sets_window.h"

int main(int argc, char* argv[]) {
    FontSetupAhead fonts;
    QApplication application(argc, argv);
    fonts.Wait();
    // The settings' place: ~/.config/draw-grass/grass-sets.conf, or the registry on Windows.
    QApplication::setOrganizationName(QStringLiteral("draw-grass"));
    QApplication::setApplicationName(QStringLiteral("grass-sets"));
    SetsWindow window;
    window.show();
    return QApplication::exec();
}
