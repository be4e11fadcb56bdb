// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "tile/tile_batch.h"
#include "tile/tile_options.h"

/// The five columns as grass-tile's arguments of `option` (--column or --ground-column), with the
/// components as painted (0-255) and the percentages as used: given back to grass-tile with a
/// variant's seed, they make that variant again.
QString ColumnArguments(const std::array<ColorColumn, kColumnCount>& columns,
                        const QString& option = QStringLiteral("--column"));

/// Makes the Tiled tileset that the options ask for: the variants drawn on `workers` threads
/// into the sheet, the TSX that cuts it into tiles with each variant's probability and seed,
/// and the sample map when asked, written as one set (image, TSX, map).
bool MakeTileset(const TileOptions& options, const ProgressCallback& progress, int workers,
                 QString* error);
