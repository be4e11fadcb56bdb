// SPDX-License-Identifier: MIT
#include "tile/tileset_maker.h"

#include <QStringList>

#include "tile/tileset_files.h"
#include "tile/variant_seeds.h"
#include "tiled/map_cells.h"

namespace {

/// Draws every variant into the sheet, kept in memory.
bool DrawSheet(const TileOptions& options, const ProgressCallback& progress, int workers,
               QImage* sheet, QString* error) {
    const ImageSink keep = [sheet](const QImage& image, const QString&, const char*, QString*) {
        *sheet = image;
        return true;
    };
    return MakeTiles(options, keep, progress, workers, error);
}

double ProbabilityOf(const TileOptions& options, int variant) {
    return options.weights.empty() ? 1.0 : options.weights[static_cast<std::size_t>(variant)];
}

tiled::Tileset TilesetOf(const TileOptions& options, const QImage& sheet) {
    tiled::Tileset tileset = TilesetFrame(options, sheet, options.count);
    tileset.properties = {{QStringLiteral("columns"), ColumnArguments(options.columns)}};
    for (int variant = 0; variant < options.count; ++variant) {
        tileset.tiles.push_back({variant,
                                 ProbabilityOf(options, variant),
                                 {{QStringLiteral("seed"),
                                   SeedText(options.seeds[static_cast<std::size_t>(variant)])}}});
    }
    return tileset;
}

bool SampleMap(const TileOptions& options, tiled::Map* map, QString* error) {
    std::vector<double> probabilities;
    for (int variant = 0; variant < options.count; ++variant) {
        probabilities.push_back(ProbabilityOf(options, variant));
    }
    *map = SampleMapFrame(options);
    map->layerName = QStringLiteral("Grass");
    return tiled::DrawMapCells(map->width, map->height, probabilities, options.seeds.front(),
                               &map->cells, error);
}

}  // namespace

QString ColumnArguments(const std::array<ColorColumn, kColumnCount>& columns,
                        const QString& option) {
    QStringList arguments;
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = columns[static_cast<std::size_t>(i)];
        const ColorValue color = PackColor(column.red, column.green, column.blue);
        arguments << QStringLiteral("%1 %2=%3,%4,%5,%6")
                         .arg(option)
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
    tiled::Map map;
    return DrawSheet(options, progress, workers, &sheet, error) &&
           (options.map.isEmpty() || SampleMap(options, &map, error)) &&
           WriteTilesetFiles(options, sheet, TilesetOf(options, sheet),
                             options.map.isEmpty() ? nullptr : &map, error);
}
