#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringList>

#include "core/color_column.h"

/// What one call of grass-tile is asked to make.
struct TileOptions {
    QString output;   // the tile, or the sheet; numbered per variant when `numbered`
    QString preview;  // empty: no preview is written
    std::array<ColorColumn, kColumnCount> columns{};
    std::optional<float> seed;  // none: the time of day
    int count = 1;
    bool numbered = false;  // --count was given, so every name carries a variant number
    int sheetColumns = 0;   // 0: one file per variant
    int scale = 1;
};

inline constexpr int kMostScale = 16;
inline constexpr int kMostCount = 1000000;

/// What the command line asks for: a batch to make, or text to print and leave.
struct ParsedCommandLine {
    enum class Action { Make, ShowHelp, ShowVersion };
    Action action = Action::Make;
    TileOptions options;
    QString text;  // the help or version text
};

/// Parses grass-tile's arguments (the program name first, as in argv). On a usage error returns
/// false with the one-line reason in `error`.
bool ParseTileCommandLine(const QStringList& arguments, ParsedCommandLine* parsed, QString* error);
