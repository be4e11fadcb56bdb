// SPDX-License-Identifier: MIT
// grass-tile: random seamless grass tiles from the command line, on the window's generator.
#include <QCoreApplication>

#include "tile/tile_command.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("grass-tile"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRASS_VERSION));
    return RunTileCommand(QCoreApplication::arguments());
}
