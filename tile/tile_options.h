// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/color_column.h"

/// The output name that stands for standard output.
inline const QString kStandardOutput = QStringLiteral("-");

/// What one call of grass-tile is asked to make.
struct TileOptions {
    QString output;   // the tile, or the sheet; numbered per variant when `numbered`
    QString preview;  // empty: no preview is written
    std::array<ColorColumn, kColumnCount> columns{};
    std::vector<float> seeds;    // one for each variant, the first the one asked for
    bool seedFromClock = false;  // no --seed: the first seed is the time of day, printed after
    int count = 1;
    bool numbered = false;  // --count was given, so every name carries a variant number
    int sheetColumns = 0;   // 0: one file per variant
    int scale = 1;
    const char* standardOutputFormat = "BMP";  // of a picture written to "-"

    // A Tiled tileset of the variants (`output` is then its sheet), and its sample map.
    QString tileset;  // the TSX; empty: no tileset
    QString map;      // the TMX; empty: no map
    int mapWidth = 16;
    int mapHeight = 12;
    std::vector<double> weights;  // each variant's probability in Tiled; empty: all 1

    // A terrain set of grass and ground (`output` its sheet, `seeds` its grass layers').
    QString terrain;  // the TSX; empty: no terrain set
    std::array<ColorColumn, kColumnCount> groundColumns{};
    std::vector<float> groundSeeds;      // one for each ground layer
    std::vector<float> transitionSeeds;  // one for each further transition variant
    int groundCount = 1;                 // all-ground tiles, the base one included
    int transitionCount = 1;             // tiles of each mixed corner assignment
};

/// The TSX that the options write, a tileset's or a terrain set's; empty when neither.
QString SetFile(const TileOptions& options);

/// How many tiles the sheet holds: the variants, or the tiles of a terrain set.
int SheetTileCount(const TileOptions& options);

inline constexpr int kMostScale = 16;
inline constexpr int kMostCount = 1000000;
inline constexpr int kMostMapSide = 1000;
inline constexpr int kMostTerrainVariants = 64;

/// What the command line asks for: a batch to make, or text to print and leave.
struct ParsedCommandLine {
    enum class Action { Make, ShowHelp, ShowVersion };
    Action action = Action::Make;
    TileOptions options;
    QString text;  // the help or version text
};

/// Parses grass-tile's arguments (the program name first, as in argv). On a usage error returns
/// false with the one-line reason in `error`.

bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          QString* error);
