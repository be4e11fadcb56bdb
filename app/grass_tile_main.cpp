// SPDX-License-Identifier: MIT
// grass-tile: random seamless grass tiles from the command line, on the window's generator.
#include <QCoreApplication>
#include <QStringList>

#include "files/file_system.h"
#include "files/file_writer.h"
#include "tile/tile_command.h"

int main(int argc, char* argv[]) {
    // Before any thread starts, so that the signals come to the thread that cleans up.
    RemoveStagedFilesOnInterrupt();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("grass-tile"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRASS_VERSION));
    // The names as given, byte for byte: arguments() would turn bytes that are not UTF-8 into
    // U+FFFD, and a file would be made under another name.
    return RunTileCommand(file_system::ProgramArguments(argc, argv));
}
