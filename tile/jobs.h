// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <variant>
#include <vector>

#include <QString>

#include "core/color_column.h"
#include "terrain/ground_palette.h"
#include "tile/job_limits.h"

/// The output name that stands for standard output.
inline const QString kStandardOutput = QStringLiteral("-");

using ColorColumns = std::array<ColorColumn, kColumnCount>;

/// Tiles drawn from one seed: one file, numbered files, or one sheet, each with its preview when
/// asked. Variant k (from 1) is seeded with seed + k - 1.
struct TilesJob {
    ColorColumns columns = DefaultColorColumns();
    float seed = 0;
    int count = 1;
    bool numbered = false;  // each variant has a file of its own whose name carries its number
    int sheetColumns = 0;   // 0: one file per variant
    int scale = 1;
    QString output;   // the tile or the sheet; "-" is standard output
    QString preview;  // empty: no preview is written
    QString standardOutputFormat = QStringLiteral("BMP");  // of a picture to "-": BMP or PNG

    friend bool operator==(const TilesJob&, const TilesJob&) = default;
};

/// The files a tileset or terrain set is written to.
struct SetPaths {
    QString sheet;  // the sheet image, a .png or .bmp
    QString tsx;
    QString map;  // the TMX; empty: no map

    friend bool operator==(const SetPaths&, const SetPaths&) = default;
};

/// What a tileset and a terrain set write alike: their files, the sheet's layout and scale, and
/// the sample map's size.
struct SetOutput {
    SetPaths paths;
    int sheetColumns = 1;
    int scale = 1;
    int mapWidth = kDefaultMapWidth;
    int mapHeight = kDefaultMapHeight;

    friend bool operator==(const SetOutput&, const SetOutput&) = default;
};

/// A Tiled tileset of variants: their sheet, the TSX that cuts it, and a sample map when asked.
struct TilesetJob {
    ColorColumns columns = DefaultColorColumns();
    float seed = 0;
    int count = 1;
    std::vector<double> weights;  // each variant's probability in Tiled; empty: all 1
    SetOutput output;

    friend bool operator==(const TilesetJob&, const TilesetJob&) = default;
};

/// A terrain set of grass and ground for Tiled's terrain brush, and a sample map when asked.
struct TerrainJob {
    ColorColumns grassColumns = DefaultColorColumns();
    ColorColumns groundColumns = DefaultGroundColumns();
    float seed = 0;
    int grassCount = 1;       // all-grass tiles, the base one included
    int groundCount = 1;      // all-ground tiles, the base one included
    int transitionCount = 1;  // tiles of each mixed corner assignment
    SetOutput output{.paths = {}, .sheetColumns = 4};

    friend bool operator==(const TerrainJob&, const TerrainJob&) = default;
};

/// What one call of grass-tile makes.
using TileJob = std::variant<TilesJob, TilesetJob, TerrainJob>;

/// How many tiles a terrain set's sheet holds.
int TerrainTileCount(const TerrainJob& job);
