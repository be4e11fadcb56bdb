// SPDX-License-Identifier: MIT
#include "tile/terrain_maker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "image/tile_image.h"
#include "terrain/terrain_map.h"
#include "terrain/terrain_tiles.h"
#include "tile/file_names.h"
#include "tile/file_set.h"
#include "tile/sheet.h"
#include "tile/tile_batch.h"
#include "tile/tileset_maker.h"
#include "tile/variant_seeds.h"
#include "tiled/map_file.h"
#include "tiled/tileset_file.h"

namespace {

QString RelativeTo(const QString& from, const QString& path) {
    return QDir(QFileInfo(from).absolutePath())
        .relativeFilePath(QFileInfo(path).absoluteFilePath());
}

/// The layers of one terrain, drawn from its columns with each of `seeds`.
bool DrawLayers(const std::array<ColorColumn, kColumnCount>& columns,
                const std::vector<float>& seeds, const QString& terrain,
                std::vector<TerrainLayer>* layers, QString* error) {
    for (const float seed : seeds) {
        TerrainLayer layer;
        const RunResult run = DrawTerrainLayer(columns, seed, layer);
        if (!run.drawn()) {
            *error = QCoreApplication::translate("grass-tile", "The %1 layer cannot be drawn. %2")
                         .arg(terrain, RunProblemText(run.problem));
            return false;
        }
        layers->push_back(layer);
    }
    return true;
}

/// The further transition variants' seeds: their own sequence, S + ½, S + 1½, …, apart from the
/// layers' whole-number steps.
std::vector<float> TransitionSeeds(const TileOptions& options) {
    std::vector<float> seeds;
    for (int k = 1; k < options.transitionCount; ++k) {
        seeds.push_back(static_cast<float>(static_cast<double>(options.seeds.front()) + k - 0.5));
    }
    return seeds;
}

QImage TileImage(const TilePixels& pixels) {
    Canvas canvas(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            canvas.FillBox(x, y, x, y, pixels[static_cast<std::size_t>(PixelIndex(x, y))]);
        }
    }
    return CanvasImage(canvas);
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
                  ScaledImage(TileImage(set[std::size_t(index)].pixels), options.scale));
    }
    return sheet;
}

QRgb Displayed(const ColorColumn& column) {
    const ColorValue color = PackColor(column.red, column.green, column.blue);
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

tiled::Tileset TilesetOf(const TileOptions& options, const std::vector<TerrainTile>& set,
                         const QImage& sheet) {
    tiled::Tileset tileset;
    tileset.name = QFileInfo(options.terrain).completeBaseName();
    tileset.tileWidth = kTileSize * options.scale;
    tileset.tileHeight = kTileSize * options.scale;
    tileset.tileCount = static_cast<int>(set.size());
    tileset.columns = options.sheetColumns;
    tileset.image = {RelativeTo(options.terrain, options.output), sheet.width(), sheet.height()};
    tileset.properties = {
        {QStringLiteral("columns"), ColumnArguments(options.columns)},
        {QStringLiteral("ground-columns"),
         ColumnArguments(options.groundColumns)
             .replace(QStringLiteral("--column"), QStringLiteral("--ground-column"))},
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

bool WriteSampleMap(const TileOptions& options, const TerrainSetLayout& layout, QByteArray* tmx,
                    QString* error) {
    const TerrainMap sample =
        SampleTerrainMap(options.mapWidth, options.mapHeight, layout, options.seeds.front());
    tiled::Map map;
    map.width = options.mapWidth;
    map.height = options.mapHeight;
    map.tileWidth = kTileSize * options.scale;
    map.tileHeight = kTileSize * options.scale;
    map.tilesetSource = RelativeTo(options.map, options.terrain);
    map.layerName = QStringLiteral("Terrain");
    map.cells = sample.tiles;
    return tiled::WriteMap(map, tmx, error);
}

}  // namespace

bool MakeTerrain(const TileOptions& options, QString* error) {
    TerrainLayers layers;
    if (!DrawLayers(options.columns, options.seeds,
                    QCoreApplication::translate("grass-tile", "grass"), &layers.grass, error) ||
        !DrawLayers(options.groundColumns, options.groundSeeds,
                    QCoreApplication::translate("grass-tile", "ground"), &layers.ground, error)) {
        return false;
    }
    layers.transitionSeeds = TransitionSeeds(options);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    const QImage sheet = SheetOf(set, options);
    if (sheet.isNull()) {
        *error =
            QCoreApplication::translate("grass-tile", "There is not enough memory for the sheet.");
        return false;
    }
    QByteArray image;
    QByteArray tsx;
    QString why;
    if (!EncodeImage(sheet, ImageFormatFor(options.output), &image, &why)) {
        *error = QCoreApplication::translate("grass-tile", "Could not encode \"%1\": %2")
                     .arg(options.output, why);
        return false;
    }
    if (!tiled::WriteTileset(TilesetOf(options, set, sheet), &tsx, error)) {
        return false;
    }
    FileSet files;
    files.Add(options.output, image);
    files.Add(options.terrain, tsx);
    if (!options.map.isEmpty()) {
        QByteArray tmx;
        if (!WriteSampleMap(options, LayoutOf(layers), &tmx, error)) {
            return false;
        }
        files.Add(options.map, tmx);
    }
    return files.Write(error);
}
