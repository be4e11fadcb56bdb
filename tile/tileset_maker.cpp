// SPDX-License-Identifier: MIT
#include "tile/tileset_maker.h"

#include <QStringList>
#include <utility>

#include "core/canvas.h"
#include "tile/map_cells.h"
#include "tile/variant_seeds.h"

namespace {

/// Draws every variant into the sheet, kept in memory.
bool DrawSheet(const TilesetJob& job, const RunControl& control, int workers, QImage* sheet,
               QString* error) {
    TilesJob tiles;
    tiles.columns = job.columns;
    tiles.seed = job.seed;
    tiles.count = job.count;
    tiles.sheetColumns = job.output.sheetColumns;
    tiles.scale = job.output.scale;
    tiles.output = job.output.paths.sheet;
    // The sink has no lock and each put replaces the last, so this relies on the job yielding one
    // image, the whole sheet; the path and format handed to it are ignored.
    const ImageSink keep = [sheet](const QImage& image, const QString&, const char*, QString*) {
        *sheet = image;
        return true;
    };
    return RunTilesJob(tiles, keep, control, workers, error);
}

// Without weights every variant gets 1.0, so a count of 3 gives 1, 1, 1. The tileset and the
// sample map both take their probabilities from here, which keeps them in agreement.
std::vector<double> ProbabilitiesOf(const TilesetJob& job) {
    return job.weights.empty() ? std::vector<double>(static_cast<std::size_t>(job.count), 1.0)
                               : job.weights;
}

// Tile ids are the variant indices from 0. Seeds and weights are indexed unchecked, so each needs
// at least `count` entries.
tiled::Tileset TilesetOf(const TilesetJob& job, const QImage& sheet,
                         const std::vector<float>& seeds) {
    tiled::Tileset tileset = TilesetFrame(job.output, sheet, job.count);
    tileset.properties = {{QStringLiteral("columns"), ColumnArguments(job.columns)}};
    const std::vector<double> probabilities = ProbabilitiesOf(job);
    for (int variant = 0; variant < job.count; ++variant) {
        const auto k = static_cast<std::size_t>(variant);
        tileset.tiles.push_back(
            {variant, probabilities[k], {{QStringLiteral("seed"), SeedText(seeds[k])}}});
    }
    return tileset;
}

// The frame comes first because the draw reads its width and height. The job's seed also drives
// the cells, so a repeated job repeats its map.
bool SampleMap(const TilesetJob& job, tiled::Map* map, QString* error) {
    *map = SampleMapFrame(job.output);
    map->layerName = QStringLiteral("Grass");
    return DrawMapCells(map->width, map->height, ProbabilitiesOf(job), job.seed, &map->cells,
                        error);
}

}  // namespace

QString ColumnArguments(const ColorColumns& columns, const QString& option) {
    QStringList arguments;
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = columns[static_cast<std::size_t>(i)];
        // The components are read back from the packed color, lowest byte first: 0x204060 is
        // written as 96,64,32.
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

bool RunTilesetJob(const TilesetJob& job, const RunControl& control, int workers, SetResult* result,
                   QString* error) {
    std::vector<float> seeds;
    QImage sheet;
    tiled::Map map;
    // Short-circuiting puts the seed check before the costly drawing, and the map is drawn only
    // when it has a path.
    if (!VariantSeeds(job.seed, job.count, &seeds, error) ||
        !DrawSheet(job, control, workers, &sheet, error) ||
        !(job.output.paths.map.isEmpty() || SampleMap(job, &map, error))) {
        return false;
    }
    // Built before the sheet is moved from below.
    const tiled::Tileset tileset = TilesetOf(job, sheet, seeds);
    return HoldSet(std::move(sheet), tileset, job.output.paths.map.isEmpty() ? nullptr : &map,
                   result, error);
}
