// SPDX-License-Identifier: MIT
#include "tile/set_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "core/canvas.h"
#include "files/file_writer.h"
#include "image/tile_image.h"
#include "tile/file_names.h"
#include "tile/sheet.h"

// Builds a tile set's descriptions, keeps the finished set in memory, and writes it to disk or
// draws its sample map from there. TilesetFrame and SampleMapFrame give frames whose tiles and
// cells the caller must fill in before HoldSet, because HoldSet turns them into TSX and TMX bytes
// at once. WriteSetResult and MapPicture then work from the SetResult alone. Paths inside the
// files are relative to the file that holds them, so a set can be moved as a whole.
QString RelativeTo(const QString& from, const QString& path) {
    return QDir(QFileInfo(from).absolutePath())
        .relativeFilePath(QFileInfo(path).absoluteFilePath());
}

namespace {

/// The side in pixels of the set's tiles.
int TileSideOf(const SetOutput& output) {
    // Both frames take their tile size from here, so the map's grid matches the tileset's.
    return kTileSize * output.scale;
}

}  // namespace

tiled::Tileset TilesetFrame(const SetOutput& output, const QImage& sheet, int tileCount) {
    tiled::Tileset tileset;
    // Only the last suffix is dropped: "grass.v2.tsx" gives the name "grass.v2".
    tileset.name = QFileInfo(output.paths.tsx).completeBaseName();
    tileset.tileWidth = TileSideOf(output);
    tileset.tileHeight = TileSideOf(output);
    tileset.tileCount = tileCount;
    tileset.columns = output.sheetColumns;
    tileset.image = {RelativeTo(output.paths.tsx, output.paths.sheet), sheet.width(),
                     sheet.height()};
    return tileset;
}

tiled::Map SampleMapFrame(const SetOutput& output) {
    tiled::Map map;
    map.width = output.mapWidth;
    map.height = output.mapHeight;
    map.tileWidth = TileSideOf(output);
    map.tileHeight = TileSideOf(output);
    map.tilesetSource = RelativeTo(output.paths.map, output.paths.tsx);
    return map;
}

// Pass a fresh result: without a map, its TMX and cells are left as they were, and empty ones mean
// "no map". After a failure the result is partly filled.
bool HoldSet(QImage sheet, const tiled::Tileset& tileset, const tiled::Map* map, SetResult* result,
             QString* error) {
    // Set while the runner's sheet is the only one, so that no copy of its pixels is made.
    result->sheet = WithSheetResolution(std::move(sheet));
    // Taken from the tileset, so that MapPicture cuts the sheet by the same grid that the TSX
    // describes.
    result->tileSide = tileset.tileWidth;
    result->sheetColumns = tileset.columns;
    if (!tiled::WriteTileset(tileset, &result->tsx, error)) {
        return false;
    }
    if (map == nullptr) {
        return true;
    }
    result->mapWidth = map->width;
    result->mapHeight = map->height;
    result->mapCells = map->cells;
    return tiled::WriteMap(*map, &result->tmx, error);
}

QImage WithSheetResolution(QImage sheet) {
    constexpr int kDotsPerMeter = 3937;  // 100 dpi
    sheet.setDotsPerMeterX(kDotsPerMeter);
    sheet.setDotsPerMeterY(kDotsPerMeter);
    return sheet;
}

bool WriteSetResult(const SetResult& result, const SetPaths& paths, QString* error,
                    const GoOn& goOn) {
    // A runner's sheet has its resolution already, so this shares its pixels; and the file is
    // written from them as it is encoded, so that the set is held in memory once.
    const QImage sheet = WithSheetResolution(result.sheet);
    const char* format = ImageFormatFor(paths.sheet);
    // Filled in while the sheet is encoded, which happens inside Write, so it must outlive that
    // call and means nothing before it.
    QString why;
    FileSet files;
    files.Add(paths.sheet, ImageContents(sheet, format, &why));
    files.Add(paths.tsx, result.tsx);
    // The path decides whether a map is written, so it must be empty exactly when the result has
    // no TMX.
    if (!paths.map.isEmpty()) {
        files.Add(paths.map, result.tmx);
    }
    if (files.Write(error, goOn)) {
        return true;
    }
    // An encoding failure gets a sentence that names the sheet; for other failures the error from
    // Write stands.
    if (!why.isEmpty()) {
        *error = QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2")
                     .arg(paths.sheet, why);
    }
    return false;
}

bool MapPicture(const SetResult& result, QImage* picture, QString* error) {
    *picture = QImage();
    // Having no map is a success, told apart by the null picture.
    if (result.mapCells.empty()) {
        return true;
    }
    // In 64 bits, since 1000 cells of 512 pixels make a side of 512000, whose square is far beyond
    // an int. The limit below is on the area, not on each side.
    const int side = result.tileSide;
    const qint64 width = qint64(result.mapWidth) * side;
    const qint64 height = qint64(result.mapHeight) * side;
    // No larger than the largest sheet: a map of 1000 x 1000 cells of 512 pixels would ask for
    // hundreds of gigabytes.
    if (width * height > qint64(kMostImageSide) * kMostImageSide) {
        *error = QCoreApplication::translate("grass-tile",
                                             "The map's picture would be %1 x %2 pixels, more than "
                                             "the %3 x %3 of the largest sheet.")
                     .arg(width)
                     .arg(height)
                     .arg(kMostImageSide);
        return false;
    }
    *picture = QImage(int(width), int(height), QImage::Format_RGB888);
    if (picture->isNull()) {
        *error = QCoreApplication::translate("grass-tile",
                                             "There is not enough memory for the map's picture.");
        return false;
    }
    // PlaceCell copies raw 3-byte pixels, so the cuts must have the same format as the picture.
    const QImage sheet = result.sheet.convertToFormat(QImage::Format_RGB888);
    // The map's width serves as the column count, so a cell's position in mapCells is also its
    // index in the picture.
    const SheetPixels cells = PixelsOf(picture, result.mapWidth);
    for (std::size_t cell = 0; cell < result.mapCells.size(); ++cell) {
        const int tile = result.mapCells[cell];
        // The tile id gives the place in the sheet: with 8 columns and a side of 32, tile 10 is in
        // column 2 of row 1, cut at (64, 32).
        const QImage cut = sheet.copy((tile % result.sheetColumns) * side,
                                      (tile / result.sheetColumns) * side, side, side);
        PlaceCell(cells, static_cast<int>(cell), cut);
    }
    return true;
}
