// SPDX-License-Identifier: MIT
#include "tile/terrain_maker.h"

#include <QCoreApplication>
#include <QImage>

#include "image/tile_image.h"
#include "terrain/terrain_field.h"
#include "terrain/terrain_map.h"
#include "terrain/terrain_tiles.h"
#include "tile/sheet.h"
#include "tile/tile_batch.h"
#include "tile/tileset_files.h"
#include "tile/tileset_maker.h"
#include "tile/variant_seeds.h"

namespace {

/// Why a layer cannot be drawn, in the words of the option that sets its columns.
QString LayerProblemText(RunProblem problem, Terrain terrain) {
    if (terrain == Terrain::Ground && problem == RunProblem::NoGrass) {
        return QCoreApplication::translate(
            "grass-tile",
            "There is no ground to draw: the percentages of the ground columns 0 to 3 add up to "
            "0. Give at least one of them a percentage above 0 with --ground-column.");
    }
    return RunProblemText(problem);
}

/// The layers of one terrain, drawn from its columns with each of `seeds`.
bool DrawLayers(const std::array<ColorColumn, kColumnCount>& columns,
                const std::vector<float>& seeds, Terrain terrain, std::vector<TerrainLayer>* layers,
                QString* error) {
    for (const float seed : seeds) {
        TerrainLayer layer;
        const RunResult run = DrawTerrainLayer(columns, seed, layer);
        if (!run.drawn()) {
            *error = QCoreApplication::translate("grass-tile", "The %1 layer cannot be drawn. %2")
                         .arg(terrain == Terrain::Ground
                                  ? QCoreApplication::translate("grass-tile", "ground")
                                  : QCoreApplication::translate("grass-tile", "grass"),
                              LayerProblemText(run.problem, terrain));
            return false;
        }
        layers->push_back(layer);
    }
    return true;
}

QImage SheetOf(const std::vector<TerrainTile>& set, const TileOptions& options) {
    const int count = static_cast<int>(set.size());
    QImage sheet = BlankSheet(count, options.sheetColumns, kTileSize * options.scale);
    if (sheet.isNull()) {
        return sheet;
    }
    const SheetPixels pixels = PixelsOf(sheet, options.sheetColumns);
    for (int index = 0; index < count; ++index) {
        PlaceCell(pixels, index,
                  ScaledImage(PixelsImage(set[std::size_t(index)].pixels, kTileSize, kTileSize),
                              options.scale));
    }
    return sheet;
}

QRgb Displayed(const ColorColumn& column) {
    return RgbOf(PackColor(column.red, column.green, column.blue));
}

tiled::Tileset TilesetOf(const TileOptions& options, const std::vector<TerrainTile>& set,
                         const QImage& sheet) {
    tiled::Tileset tileset = TilesetFrame(options, sheet, static_cast<int>(set.size()));
    tileset.properties = {
        {QStringLiteral("columns"), ColumnArguments(options.columns)},
        {QStringLiteral("ground-columns"),
         ColumnArguments(options.groundColumns, QStringLiteral("--ground-column"))},
        {QStringLiteral("seed"), SeedText(options.seeds.front())}};
    tiled::CornerWangSet wang;
    wang.name = QStringLiteral("Grass and ground");
    wang.tile = kAllGrassTransition;
    wang.colors = {{QStringLiteral("Grass"), Displayed(options.columns[kBackgroundColumn]),
                    kAllGrassTransition, 1.0},
                   {QStringLiteral("Ground"), Displayed(options.groundColumns[kBackgroundColumn]),
                    kAllGroundTransition, 1.0}};
    for (int index = 0; index < tileset.tileCount; ++index) {
        const TerrainTile& tile = set[static_cast<std::size_t>(index)];
        tileset.tiles.push_back({index, tile.probability, {}});
        wang.tiles.push_back({index, CornerWangId(tile.corners)});
    }
    tileset.wangSet = wang;
    return tileset;
}

tiled::Map SampleMap(const TileOptions& options, const TerrainSetLayout& layout) {
    tiled::Map map = SampleMapFrame(options);
    map.layerName = QStringLiteral("Terrain");
    map.cells =
        SampleTerrainMap(options.mapWidth, options.mapHeight, layout, options.seeds.front()).tiles;
    return map;
}

}  // namespace

bool MakeTerrain(const TileOptions& options, QString* error) {
    TerrainLayers layers;
    if (!DrawLayers(options.columns, options.seeds, Terrain::Grass, &layers.grass, error) ||
        !DrawLayers(options.groundColumns, options.groundSeeds, Terrain::Ground, &layers.ground,
                    error)) {
        return false;
    }
    layers.transitionSeeds = options.transitionSeeds;
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    const QImage sheet = SheetOf(set, options);
    if (sheet.isNull()) {
        *error =
            QCoreApplication::translate("grass-tile", "There is not enough memory for the sheet.");
        return false;
    }
    const tiled::Map map = SampleMap(options, LayoutOf(layers));
    return WriteTilesetFiles(options, sheet, TilesetOf(options, set, sheet),
                             options.map.isEmpty() ? nullptr : &map, error);
}
