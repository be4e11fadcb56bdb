// SPDX-License-Identifier: MIT
#include "tile/tileset_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "image/tile_image.h"
#include "tile/file_names.h"
#include "tile/file_set.h"
#include "tile/variant_seeds.h"
#include "tiled/map_cells.h"
#include "tiled/map_file.h"
#include "tiled/tileset_file.h"

namespace {

/// `path` as a file in the directory of `from` names it.
QString RelativeTo(const QString& from, const QString& path) {
    return QDir(QFileInfo(from).absolutePath())
        .relativeFilePath(QFileInfo(path).absoluteFilePath());
}

/// Draws every variant into the sheet, kept in memory.
bool DrawSheet(const TileOptions& options, const ProgressCallback& progress, int workers,
               QImage* sheet, QString* error) {
    const ImageSink keep = [sheet](const QImage& image, const QString&, const char*, QString*) {
        *sheet = image;
        return true;
    };
    return MakeTiles(options, options.seeds, keep, progress, workers, error);
}

double ProbabilityOf(const TileOptions& options, int variant) {
    return options.weights.empty() ? 1.0 : options.weights[static_cast<std::size_t>(variant)];
}

tiled::Tileset TilesetOf(const TileOptions& options, const QImage& sheet) {
    tiled::Tileset tileset;
    tileset.name = QFileInfo(options.tileset).completeBaseName();
    tileset.tileWidth = kTileSize * options.scale;
    tileset.tileHeight = kTileSize * options.scale;
    tileset.tileCount = options.count;
    tileset.columns = options.sheetColumns;
    tileset.image = {RelativeTo(options.tileset, options.output), sheet.width(), sheet.height()};
    tileset.properties = {{QStringLiteral("columns"), ColumnArguments(options.columns)}};
    for (int variant = 0; variant < options.count; ++variant) {
        tileset.tiles.push_back({variant,
                                 ProbabilityOf(options, variant),
                                 {{QStringLiteral("seed"),
                                   SeedText(options.seeds[static_cast<std::size_t>(variant)])}}});
    }
    return tileset;
}

bool WriteSampleMap(const TileOptions& options, QByteArray* tmx, QString* error) {
    std::vector<double> probabilities;
    for (int variant = 0; variant < options.count; ++variant) {
        probabilities.push_back(ProbabilityOf(options, variant));
    }
    tiled::Map map;
    map.width = options.mapWidth;
    map.height = options.mapHeight;
    map.tileWidth = kTileSize * options.scale;
    map.tileHeight = kTileSize * options.scale;
    map.tilesetSource = RelativeTo(options.map, options.tileset);
    map.layerName = QStringLiteral("Grass");
    return tiled::DrawMapCells(map.width, map.height, probabilities, options.seeds.front(),
                               &map.cells, error) &&
           tiled::WriteMap(map, tmx, error);
}

}  // namespace

QString ColumnArguments(const std::array<ColorColumn, kColumnCount>& columns) {
    QStringList arguments;
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = columns[static_cast<std::size_t>(i)];
        const ColorValue color = PackColor(column.red, column.green, column.blue);
        arguments << QStringLiteral("--column %1=%2,%3,%4,%5")
                         .arg(i)
                         .arg(color & 0xFF)
                         .arg((color >> 8) & 0xFF)
                         .arg((color >> 16) & 0xFF)
                         .arg(column.percent);
    }
    return arguments.join(u' ');
}

bool MakeTileset(const TileOptions& options, const ProgressCallback& progress, int workers,
                 QString* error) {
    QImage sheet;
    QByteArray image;
    QByteArray tsx;
    QString why;
    if (!DrawSheet(options, progress, workers, &sheet, error)) {
        return false;
    }
    if (!EncodeImage(sheet, ImageFormatFor(options.output), &image, &why)) {
        *error = QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2")
                     .arg(options.output, why);
        return false;
    }
    if (!tiled::WriteTileset(TilesetOf(options, sheet), &tsx, error)) {
        return false;
    }
    FileSet files;
    files.Add(options.output, image);
    files.Add(options.tileset, tsx);
    if (!options.map.isEmpty()) {
        QByteArray tmx;
        if (!WriteSampleMap(options, &tmx, error)) {
            return false;
        }
        files.Add(options.map, tmx);
    }
    return files.Write(error);
}
