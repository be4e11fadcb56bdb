// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/sets/sets_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("grass-sets"));
    SetsWindow window;
    window.show();
    return QApplication::exec();
}
