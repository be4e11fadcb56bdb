// SPDX-License-Identifier: MIT
#include "tile/tileset_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/canvas.h"
#include "files/file_writer.h"
#include "image/tile_image.h"
#include "tile/file_names.h"

// Builds what a tileset and a terrain set share and writes it out. TilesetFrame and SampleMapFrame
// fill in the parts that follow from the options, leaving tiles, properties, layer name and cells
// to their callers. WriteTilesetFiles then turns sheet, TSX and optional map into bytes before it
// calls Write, so an encoding error ends the run with nothing handed over for writing.
QString RelativeTo(const QString& from, const QString& path) {
    // Both paths are made absolute first, so a relative and an absolute argument can be mixed.
    // From "out/grass.tsx", the path "out/img/sheet.png" becomes "img/sheet.png".
    return QDir(QFileInfo(from).absolutePath())
        .relativeFilePath(QFileInfo(path).absoluteFilePath());
}

tiled::Tileset TilesetFrame(const TileOptions& options, const QImage& sheet, int tileCount) {
    tiled::Tileset tileset;
    tileset.name = QFileInfo(SetFile(options)).completeBaseName();
    tileset.tileWidth = kTileSize * options.scale;
    tileset.tileHeight = kTileSize * options.scale;
    tileset.tileCount = tileCount;
    tileset.columns = options.sheetColumns;
    // The image path is relative to the TSX, and its size is taken from the drawn sheet, not
    // worked out from the tile count.
    tileset.image = {RelativeTo(SetFile(options), options.output), sheet.width(), sheet.height()};
    return tileset;
}

tiled::Map SampleMapFrame(const TileOptions& options) {
    tiled::Map map;
    map.width = options.mapWidth;
    map.height = options.mapHeight;
    map.tileWidth = kTileSize * options.scale;
    map.tileHeight = kTileSize * options.scale;
    map.tilesetSource = RelativeTo(options.map, SetFile(options));
    return map;
}

bool WriteTilesetFiles(const TileOptions& options, const QImage& sheet,
                       const tiled::Tileset& tileset, const tiled::Map* map, QString* error) {
    QByteArray image;
    QString why;
    if (!EncodeImage(sheet, ImageFormatFor(options.output), &image, &why)) {
        *error = QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2")
                     .arg(options.output, why);
        return false;
    }
    QByteArray tsx;
    if (!tiled::WriteTileset(tileset, &tsx, error)) {
        return false;
    }
    FileSet files;
    files.Add(options.output, image);
    files.Add(SetFile(options), tsx);
    if (map != nullptr) {
        QByteArray tmx;
        if (!tiled::WriteMap(*map, &tmx, error)) {
            return false;
        }
        files.Add(options.map, tmx);
    }
    return files.Write(error);
}
